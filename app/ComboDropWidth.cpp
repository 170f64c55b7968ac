/*
 * Measures each item's text and makes the result the list's minimum width: texts of 80 and 120
 * pixels give 140.
 */
#include "ComboDropWidth.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>

#include <algorithm>

void FitComboDropWidth(QComboBox* combo, int margin) {
    if (!combo)
        return;
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    combo->view()->setMinimumWidth(widest + margin);
}
