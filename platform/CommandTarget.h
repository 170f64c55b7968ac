// Numeric commands and their routing. A command id travels from the active
// view to its document, the view's frame, the main frame and the application;
// the first target that knows it handles it. Menu items and tool buttons ask
// the same chain whether they are enabled and checked.
#pragma once

// The state a target gives a command's menu item or button.
class CUieCmdUI {
public:
    void Enable(bool enabled = true) {
        m_enabled = enabled;
        m_answered = true;
    }
    void SetCheck(bool checked = true) {
        m_checked = checked;
        m_answered = true;
    }
    bool IsEnabled() const { return m_enabled; }
    bool IsChecked() const { return m_checked; }
    bool Answered() const { return m_answered; }

private:
    bool m_enabled = true;
    bool m_checked = false;
    bool m_answered = false;
};

class CUieCmdTarget {
public:
    virtual ~CUieCmdTarget() = default;
    // Carries out command `id`; false when this target does not know it.
    virtual bool OnCmdMsg(int id) {
        (void)id;
        return false;
    }
    // Sets the state of command `id`; false when this target does not know it.
    // A known command without an explicit state is enabled.
    virtual bool OnUpdateCmdUI(int id, CUieCmdUI& ui) {
        (void)id;
        (void)ui;
        return false;
    }
};
