// A button that tells its parent while it is held: UIEN_PUSH_DOWN when it goes
// down (by the mouse or by Space), UIEN_PUSH_REPEAT at every tick of its repeat
// timer while it stays down and its window is the active one, UIEN_PUSH_UP
// once when the press ends. A tick that finds another window active ends the
// press, so the repetition stops when the user switches windows.
#pragma once

#include <QBasicTimer>
#include <QPushButton>

class CUiePushButton : public QPushButton {
    Q_OBJECT
public:
    explicit CUiePushButton(QWidget* parent = nullptr);

    // The two state changes, as the button's own going down and up do them:
    // Press starts the repeat timer and posts UIEN_PUSH_DOWN; Release, when a
    // press is on, stops it and sends UIEN_PUSH_UP.
    void Press();
    void Release();
    bool IsPressed() const { return m_pressed; }

    // The repeat period in ms (500 at construction); a running repetition
    // keeps its period until the next press. Periods under 10 ms tick at
    // 10 ms, as window timers do.
    void SetRepeatInterval(int ms) { m_repeatInterval = ms; }
    int RepeatInterval() const { return m_repeatInterval; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int m_repeatInterval = 500;
    bool m_pressed = false;
    QBasicTimer m_repeat;
};
