// The toggle button of the dialogs the drive pages were designed with: a
// checkable push button whose value changes by a click or by code, each
// change announced by Change; a user click announced after it by Click; and
// the mouse buttons reported with their shift state and position. Locked
// swallows mouse and keyboard without greying the button.
#pragma once

#include <QPushButton>

class CUieFormsToggleButton : public QPushButton {
    Q_OBJECT
public:
    // The mouse buttons as MouseDown and MouseUp report them.
    static constexpr int kLeftButton = 1;
    static constexpr int kRightButton = 2;
    // Bits of the shift state.
    static constexpr int kShiftMask = 1;
    static constexpr int kCtrlMask = 2;
    static constexpr int kAltMask = 4;

    explicit CUieFormsToggleButton(QWidget* parent = nullptr);

    bool Value() const { return isChecked(); }
    // Fires Change when the value changes.
    void SetValue(bool value);
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked);

signals:
    // Every change of the value, by code too.
    void Change();
    // A user click, after the value toggled and Change fired.
    void Click();
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnToggled(bool checked);

    bool m_locked = false;
    bool m_userClick = false; // the toggle under way comes from the user
    bool m_spaceDown = false;
};
