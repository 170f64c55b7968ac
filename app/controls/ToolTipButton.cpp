/*
 * Numbers the button's tool one past the control's count, so with three tools held it becomes
 * number 4.
 */
#include "ToolTipButton.h"

#include "LanguagePack.h"

CUieToolTipButton::CUieToolTipButton(QWidget* parent) : QPushButton(parent) {}

void CUieToolTipButton::AttachToolTip(platform::ToolTipControl* toolTip, unsigned textId) {
    if (!toolTip)
        return;
    m_toolTip = toolTip;
    toolTip->addTool(this, toolTip->toolCount() + 1, platform::resString(textId));
}
