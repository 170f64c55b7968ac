// The script page's keys, caught before the focused control sees them:
// Ctrl+A/C/F/H/V/X/Y/Z run the page's edit commands, Ctrl+S the view's save;
// a right click in the editor, the Menu key and Shift+F10 open the context
// menu; F6 and Shift+F6 move the focus between the editor, the API tree, the
// output pane and the button row (in the editor Tab indents, so it cannot be
// the way out).
#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QKeyEvent;
class QWidget;

class CScriptPageKeys : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(int id)> pageCommand;
        std::function<void()> viewSave;
        std::function<void(QPoint globalPos)> contextMenu;
        std::function<void(bool forward)> cycleFocus;
    };
    // The Ctrl keys and the commands they run.
    static int CommandOfCtrlKey(int key);

    explicit CScriptPageKeys(Actions actions, QObject* parent = nullptr);

    // Watches `widget` for keys, and `editorViewport` (may be null) for the
    // right click.
    void Watch(QWidget* widget);
    void WatchEditorViewport(QWidget* viewport);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the page takes the key.
    bool IsPageKey(const QKeyEvent& key) const;

    Actions m_actions;
    QWidget* m_editorViewport = nullptr;
};
