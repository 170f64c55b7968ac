// A window's tooltip control: a set of tools, each a widget with an id and a
// text, whose text Qt's tooltip shows while the mouse rests on the widget.
#pragma once

#include <QObject>
#include <QString>

#include <vector>

class QWidget;

namespace platform {

class ToolTipControl : public QObject {
    Q_OBJECT
public:
    explicit ToolTipControl(QObject* parent = nullptr);

    // Adds a tool: `text` shows over `widget`. A widget with several tools
    // shows the text of the one added first. A tool goes with its widget.
    void addTool(QWidget* widget, int toolId, const QString& text);
    int toolCount() const { return static_cast<int>(m_tools.size()); }
    // The text of tool `toolId` of `widget`; empty when there is no such tool.
    QString toolText(const QWidget* widget, int toolId) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tool {
        QWidget* widget;
        int id;
        QString text;
    };
    void removeToolsOf(QObject* widget);

    std::vector<Tool> m_tools;
};

} // namespace platform
