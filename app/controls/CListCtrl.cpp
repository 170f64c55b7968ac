/*
 * Paints the rows of a flat list without an item delegate and turns held arrow keys into larger
 * steps. A row carries the address of its parameter entry, which drawRow reads back to pick the
 * colour of the value column. Painting, changes of the current item and key handling share
 * m_focusedItem: JumpOnHeldKey starts from it, and the move it makes comes back through
 * currentChanged, which stores the new row. The key handlers refresh m_itemCount first, since the
 * jump relies on it for its limits.
 */
#include "CListCtrl.h"
#include "FitTextWithEllipsis.h"

#include "ParaSetRecord.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

constexpr int kEntryRole = Qt::UserRole + 1;
constexpr int kValueColumn = 3;
constexpr int kFirstColumnInset = 2;
constexpr int kColumnInset = 6;
constexpr int kFitMargin = 4;
constexpr int kSingleSteps = 10;
constexpr int kJump = 8;
const QColor kGridColor(0xC0, 0xC0, 0xC0);
const QColor kChangedColor(0, 0, 255);

} // namespace

CCListCtrl::CCListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideNone);
    // A tree view's header stretches its last section by default, which would override that
    // column's own width.
    header()->setStretchLastSection(false);
}

void CCListCtrl::ResetKeyRepeat() {
    m_upRepeat = 0;
    m_downRepeat = 0;
}

// Only the address is stored, as an integer under a role of its own. The entry must therefore
// outlive the row's use of it, or be replaced here before the next repaint. An index without a row
// is ignored.
void CCListCtrl::SetItemData(int item, const SPrdPara_Entry* entry) {
    if (QTreeWidgetItem* row = topLevelItem(item))
        row->setData(0, kEntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
}

// Gives null for a missing row and also for a row without stored data, whose empty variant
// converts to 0.
const SPrdPara_Entry* CCListCtrl::GetItemData(int item) const {
    const QTreeWidgetItem* row = topLevelItem(item);
    return row ? reinterpret_cast<const SPrdPara_Entry*>(row->data(0, kEntryRole).value<quintptr>())
               : nullptr;
}

Qt::Alignment CCListCtrl::ColumnAlignment(int column) {
    static constexpr Qt::Alignment kAlignments[kMaxColumns] = {
        Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft,    Qt::AlignRight,
        Qt::AlignLeft, Qt::AlignRight,   Qt::AlignHCenter, Qt::AlignHCenter};
    return column >= 0 && column < kMaxColumns ? kAlignments[column] : Qt::AlignLeft;
}

// A null entry counts as unchanged, so a row without one keeps the normal text colour. The changed
// mark alone is not enough: a value set back to its reference is no longer blue.
bool CCListCtrl::IsChangedFromReference(const SPrdPara_Entry* entry) {
    return entry && entry->changed != 0 && entry->value != entry->referenceValue;
}

void CCListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // This number is also handed to GetItemData, which looks among top-level items, so the rows
    // must not be nested.
    const int row = index.row();
    const int columns = std::min(columnCount(), kMaxColumns);
    // The row spans its columns, not the whole width of the view.
    QRect bounds = option.rect;
    // The right edge of a QRect is inclusive, hence the -1: a last column at x 300 and 80 wide
    // ends at 379. A narrower view keeps its own edge.
    if (columns > 0)
        bounds.setRight(
            std::min(bounds.right(), columnViewportPosition(columns - 1) + columnWidth(columns - 1) - 1));
    const bool selected = selectionModel() && selectionModel()->isRowSelected(row, index.parent());
    const QPalette& colours = option.palette;

    painter->save();
    painter->fillRect(bounds, selected ? colours.brush(QPalette::Highlight) : colours.brush(QPalette::Base));
    const QColor textColour = colours.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // Selection wins over the blue: a selected row uses the highlighted text colour in its value
    // column too.
    const bool changed = !selected && IsChangedFromReference(GetItemData(row));
    const QFontMetrics metrics(option.font);
    const EllipsisFitter fit(metrics);
    painter->setFont(option.font);

    for (int column = 0; column < columns; ++column) {
        if (header()->isSectionHidden(column))
            continue;
        // The inset is taken off both sides: of a width of 100, column 0 leaves 96 for its text
        // and the others 88.
        const int inset = column == 0 ? kFirstColumnInset : kColumnInset;
        const QRect cell(columnViewportPosition(column) + inset, bounds.top(),
                         columnWidth(column) - 2 * inset, bounds.height());
        const QString text = model()->index(row, column, index.parent()).data(Qt::DisplayRole).toString();
        painter->setPen(changed && column == kValueColumn ? kChangedColor : textColour);
        painter->drawText(cell,
                          ColumnAlignment(column) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                          fit(text, cell.width(), kFitMargin));
    }

    // Grid: the row's bottom line and a line at the right edge of every
    // column.
    painter->setPen(QPen(kGridColor, 1));
    painter->drawLine(bounds.left(), bounds.bottom(), bounds.right(), bounds.bottom());
    for (int column = 0; column < columns; ++column) {
        if (header()->isSectionHidden(column))
            continue;
        const int right = columnViewportPosition(column) + columnWidth(column) - 1;
        painter->drawLine(right, bounds.top(), right, bounds.bottom());
    }

    if (currentIndex().isValid() && currentIndex().row() == row && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = bounds;
        focus.backgroundColor = selected ? colours.color(QPalette::Highlight) : colours.color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
        // Painting is const, which is why the member is mutable.
        m_focusedItem = row;
    }
    painter->restore();
}

void CCListCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeWidget::currentChanged(current, previous);
    if (current.isValid())
        m_focusedItem = current.row();
}

void CCListCtrl::mousePressEvent(QMouseEvent* event) {
    // The event counts from the viewport, which lies below the header. With a frame of 1 and a
    // header 20 high, the viewport starts at (1, 21) and the contents at (1, 1), so a press at (5,
    // 10) is stored as (5, 30).
    if (event->button() == Qt::RightButton)
        m_lastRightClick =
            viewport()->geometry().topLeft() - contentsRect().topLeft() + event->position().toPoint();
    QTreeWidget::mousePressEvent(event);
}

void CCListCtrl::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats as release and press pairs marked auto-repeat; only
    // the real release ends the run.
    m_itemCount = topLevelItemCount();
    if (!event->isAutoRepeat() && event->key() == Qt::Key_Up)
        m_upRepeat = 0;
    if (!event->isAutoRepeat() && event->key() == Qt::Key_Down)
        m_downRepeat = 0;
    QTreeWidget::keyReleaseEvent(event);
}

void CCListCtrl::keyPressEvent(QKeyEvent* event) {
    m_itemCount = topLevelItemCount();
    // A key used up by a jump must not reach the base class, which would move the current item
    // once more.
    if (event->key() == Qt::Key_Down && JumpOnHeldKey(m_downRepeat, kJump))
        return;
    if (event->key() == Qt::Key_Up && JumpOnHeldKey(m_upRepeat, -kJump))
        return;
    QTreeWidget::keyPressEvent(event);
}

bool CCListCtrl::JumpOnHeldKey(int& repeat, int by) {
    // Above 1000 the count falls back to 12, which still jumps.
    repeat = repeat > 1000 ? 12 : repeat + 1;
    // The empty list has to leave here, because the clamping below would give item -1.
    if (repeat <= kSingleSteps || m_itemCount == 0)
        return false;
    // Null while no item has had the focus (-1), or when the remembered row is beyond the end of a
    // shortened list.
    QTreeWidgetItem* from = topLevelItem(m_focusedItem);
    if (from)
        from->setSelected(false);
    // In a list of 10, a jump down from item 3 aims at 11 and is held at 9; a jump up from 5 aims
    // at -3 and is held at 0. Either way the count restarts, so ten single steps come before the
    // next jump.
    int to = std::max(m_focusedItem, 0) + by;
    if (to >= m_itemCount) {
        to = m_itemCount - 1;
        repeat = 0;
    } else if (to < 0) {
        to = 0;
        repeat = 0;
    }
    QTreeWidgetItem* target = topLevelItem(to);
    setCurrentItem(target, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToItem(target);
    return true;
}
