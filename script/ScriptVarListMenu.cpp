/*
 * Builds a menu, owned by `owner`, of two commands whose captions are looked up by id; a chosen
 * action passes its id to `run`.
 */
#include "ScriptVarListMenu.h"

#include "LanguagePack.h"

#include <QMenu>

QMenu* BuildVarListMenu(QWidget* owner, const std::function<void(int id)>& run) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("M597"));
    for (int id : {kVarListClearSelected, kVarListClearAll}) {
        QAction* action = menu->addAction(platform::resString(QStringLiteral("M%1").arg(id)));
        action->setData(id);
        QObject::connect(action, &QAction::triggered, menu, [run, id] { run(id); });
    }
    return menu;
}
