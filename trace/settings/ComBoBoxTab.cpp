/*
 * Paints the rows of a combo's open list by hand, so tab characters in an item's text line up in
 * columns. The delegate set in the constructor refers back to its combo and reads the tab stops
 * and font at each paint, so SetTabStops need only store the positions and repaint the list.
 */
#include "ComBoBoxTab.h"

#include "ColorRef.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace {

constexpr int kTextLeft = 2;

class TabbedItemDelegate : public QStyledItemDelegate {
public:
    explicit TabbedItemDelegate(CComBoBoxTab& combo) : QStyledItemDelegate(&combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            // The focus frame goes on before the text, so the text is drawn over it.
            m_combo.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &m_combo);
        }
        const QVariant color = index.data(Qt::UserRole);
        // An item with no colour data takes COLORREF 0, which is black.
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                 : platform::toQColor(color.isValid() ? color.toUInt() : 0));
        painter->setFont(m_combo.font());
        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        QList<QTextOption::Tab> tabs;
        // Stops count from the text rectangle, which starts kTextLeft in: a stop at 50 lands 52
        // pixels from the row's left edge.
        for (int position : m_combo.TabStops())
            tabs << QTextOption::Tab(position, QTextOption::LeftTab);
        layout.setTabs(tabs);
        painter->drawText(QRectF(option.rect.adjusted(kTextLeft, 0, 0, 0)), index.data().toString(), layout);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_combo.fontMetrics().height());
        return size;
    }

private:
    CComBoBoxTab& m_combo;
};

} // namespace

CComBoBoxTab::CComBoBoxTab(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new TabbedItemDelegate(*this));
}

void CComBoBoxTab::SetTabStops(std::span<const int> positions) {
    m_tabStops.assign(positions.begin(), positions.end());
    // The rows are painted on the view's viewport, so updating the combo itself would not redraw
    // them.
    view()->viewport()->update();
}
