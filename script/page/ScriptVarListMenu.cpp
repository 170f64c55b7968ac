/*
 * Builds the two-command menu, with captions looked up as M33041 and M33042, and asks the question
 * that goes with clearing all.
 */
#include "ScriptVarListMenu.h"

#include "LanguagePack.h"
#include "MessageHelpers.h"

#include <QMenu>

QMenu* BuildVarListMenu(QWidget* owner, const std::function<void(int id)>& run) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("M597"));
    for (int id : {kVarListClearSelected, kVarListClearAll}) {
        QAction* action = menu->addAction(platform::resString(QStringLiteral("M%1").arg(id)));
        action->setData(id);
        // The handler holds its own copy of run, but whatever run refers to must live as long as
        // the menu.
        QObject::connect(action, &QAction::triggered, menu, [run, id] { run(id); });
    }
    return menu;
}

bool AskClearAllVariables() {
    return ShowMessageText(platform::langText("Do you want to clear all variables?", "是否要清空所有变量？"),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) == QMessageBox::Ok;
}
