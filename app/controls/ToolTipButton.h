// A button with a tooltip: AttachToolTip adds a tool for the button to the
// window's tooltip control, with a text of the language pack.
#pragma once

#include "ToolTipControl.h"

#include <QPointer>
#include <QPushButton>

class CUieToolTipButton : public QPushButton {
    Q_OBJECT
public:
    explicit CUieToolTipButton(QWidget* parent = nullptr);

    // Adds the tool with the text of string `textId`, numbered after the
    // tools the control holds; nothing without a control.
    void AttachToolTip(platform::ToolTipControl* toolTip, unsigned textId);
    platform::ToolTipControl* ToolTip() const { return m_toolTip.data(); }

private:
    QPointer<platform::ToolTipControl> m_toolTip; // not owned
};
