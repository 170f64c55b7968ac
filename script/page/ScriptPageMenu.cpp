/*
 * Builds the page's context menu by one walk over a table of ids, in which two marker values stand
 * for a separator and the nested menu of templates. Each action carries its id as a property; a
 * trigger passes that id to the run callback. When the menu is about to show, the same property
 * tells which actions to put to the enabled callback.
 */
#include "ScriptPageMenu.h"

#include "LanguagePack.h"
#include "StatementTemplates.h"

#include <QMenu>

#include <initializer_list>

namespace {
// The markers share the table with command ids, so no command may have the id 0 or -1.
constexpr int kSeparator = 0;
constexpr int kTemplatesSubmenu = -1;
constexpr const char* kCommandProperty = "scriptCommand";

const int kItems[] = {57643,
                      57644,
                      kSeparator,
                      57635,
                      57634,
                      57637,
                      33027,
                      kSeparator,
                      57636,
                      57641,
                      kSeparator,
                      kInsertLineComment,
                      kInsertBlockComment,
                      kTemplatesSubmenu,
                      kSeparator,
                      3071,
                      3052,
                      3051,
                      3053,
                      3056,
                      3054,
                      3055,
                      kSeparator,
                      3005,
                      3092,
                      33038,
                      kSeparator,
                      33021,
                      33023,
                      33025,
                      33033,
                      kSeparator,
                      3064};
const int kTemplates[] = {kTemplateIf,    kTemplateIfElse, kTemplateIfElseifElse, kTemplateFor,
                          kTemplateWhile, kTemplateRepeat, kTemplateFunction};

void AddCommand(QMenu* menu, int id, const ScriptCommandRun& run) {
    // The caption's key is the id after an M: 3071 looks up M3071.
    QAction* action = menu->addAction(platform::resString(QStringLiteral("M%1").arg(id)));
    // Not the QAction data the main window finds its commands by.
    action->setProperty(kCommandProperty, id);
    // The lambda holds its own copy of run, since the builder's parameter is gone by the time an
    // item is clicked.
    QObject::connect(action, &QAction::triggered, menu, [run, id] { run(id); });
}
} // namespace

QMenu* BuildScriptContextMenu(QWidget* parent, ScriptCommandEnabled enabled, ScriptCommandRun run) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("M569"));
    for (int id : kItems) {
        if (id == kSeparator) {
            menu->addSeparator();
        } else if (id == kTemplatesSubmenu) {
            QMenu* templates = menu->addMenu(platform::resString(QStringLiteral("M569.0.1")));
            for (int templateId : kTemplates)
                AddCommand(templates, templateId, run);
        } else {
            AddCommand(menu, id, run);
        }
    }
    // The states as the menu opens, as the main menu does.
    const auto refresh = [enabled](QMenu* which) {
        // Separators and the entry that opens the nested menu have no id property; their invalid
        // QVariant leaves them as they are.
        for (QAction* action : which->actions())
            if (const QVariant id = action->property(kCommandProperty); id.isValid())
                action->setEnabled(enabled(id.toInt()));
    };
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, refresh] { refresh(menu); });
    return menu;
}
