/*
 * Adjusts keyboard movement around a tab widget: one function relinks the window's focus chain,
 * the other attaches page-switching shortcuts to a scope widget.
 */
#include "TabPagesKeyboard.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>

#include <utility>

void PutAfterTabPages(QTabWidget* tabs, QWidget* next) {
    QWidget* lastOfTabs = tabs;
    // The focus chain is a ring, so the walk ends back at `tabs`; without a focusable descendant,
    // `next` follows `tabs` itself.
    for (QWidget* w = tabs->nextInFocusChain(); w != tabs; w = w->nextInFocusChain())
        if (tabs->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
            lastOfTabs = w;
    QWidget::setTabOrder(lastOfTabs, next);
}

void AddTabSwitchKeys(QTabWidget* tabs, QWidget* scope) {
    const auto step = [tabs](int by) {
        const int count = tabs->count();
        // Adding `count` keeps the dividend non-negative: from page 0 of 3, stepping back gives (0
        // - 1 + 3) % 3 = 2.
        if (count > 1)
            tabs->setCurrentIndex((tabs->currentIndex() + by + count) % count);
    };
    const std::pair<QKeySequence, int> keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1}};
    for (const auto& [key, by] : keys) {
        auto* shortcut = new QShortcut(key, scope);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, tabs, [step, by = by] { step(by); });
    }
}
