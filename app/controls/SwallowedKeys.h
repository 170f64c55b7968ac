// Keys whose press a control keeps from the default handling, so that the
// key's final release, and only that release, does the control's own work. Qt
// acts on key presses (a dialog presses its default button on Enter), so a
// control that reacts to a release must take the press first; a release
// whose press went to another window is not the control's.
#pragma once

#include <QKeyEvent>

#include <set>

class SwallowedKeys {
public:
    void Pressed(int key) { m_keys.insert(key); }
    // True for the final release of a key whose press was taken; a held key's
    // auto-repeated releases do not count.
    bool Released(const QKeyEvent& event) { return !event.isAutoRepeat() && m_keys.erase(event.key()) > 0; }
    // The control lost the focus: the releases still to come are not its own.
    void Clear() { m_keys.clear(); }

private:
    std::set<int> m_keys;
};
