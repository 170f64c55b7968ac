/*
 * Keeps a flat list of tools and answers a watched widget's tooltip event with the text of its
 * first tool. addTool installs one event filter per widget, however many tools it gets, and ties
 * the entries to the widget's destroyed signal, so the raw pointers leave the list when the widget
 * goes.
 */
#include "ToolTipControl.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace platform {

ToolTipControl::ToolTipControl(QObject* parent) : QObject(parent) {}

void ToolTipControl::addTool(QWidget* widget, int toolId, const QString& text) {
    if (!widget)
        return;
    // Checked before the push, or the new tool would count as an earlier one and the filter would
    // never be installed.
    const bool watched = std::any_of(m_tools.begin(), m_tools.end(),
                                     [widget](const Tool& tool) { return tool.widget == widget; });
    m_tools.push_back({widget, toolId, text});
    if (watched)
        return;
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this, &ToolTipControl::removeToolsOf);
}

QString ToolTipControl::toolText(const QWidget* widget, int toolId) const {
    for (const Tool& tool : m_tools)
        if (tool.widget == widget && tool.id == toolId)
            return tool.text;
    return {};
}

bool ToolTipControl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return false;
    const auto tool = std::find_if(m_tools.begin(), m_tools.end(),
                                   [watched](const Tool& candidate) { return candidate.widget == watched; });
    if (tool == m_tools.end())
        return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tool->text, tool->widget);
    return true;
}

void ToolTipControl::removeToolsOf(QObject* widget) {
    // The widget is already being destroyed here, so its address is compared and nothing in it is
    // used.
    std::erase_if(m_tools, [widget](const Tool& tool) { return tool.widget == widget; });
}

} // namespace platform
