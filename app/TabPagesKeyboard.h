#pragma once

class QTabWidget;
class QWidget;

// Pages added to a tab widget join the end of their window's focus chain,
// behind every control that follows the tab widget. Puts `next` right after
// the last control of the pages that takes the focus, so Tab runs from the tab row through the
// shown page to `next`.
void PutAfterTabPages(QTabWidget* tabs, QWidget* next);

// Ctrl+Tab and Ctrl+Shift+Tab anywhere inside `scope` show the next and the
// previous page of `tabs`, wrapping round; in a multi-document window these
// keys would otherwise switch windows.
void AddTabSwitchKeys(QTabWidget* tabs, QWidget* scope);
