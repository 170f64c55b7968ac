/*
 * Draws each item as its text with a sample line beside it, the same way in the open list and in
 * the closed field. DrawItem does the drawing for both: the delegate calls it for a row of the
 * list, and paintEvent calls it for the current item. Mode and pen style are read at paint time,
 * so their setters only store a value and ask for an update.
 */
#include "ComboBoxEn.h"

#include "ColorRef.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kTextTop = 4;
constexpr int kLineMargin = 8;

// Draws the items of the open list through the combo's own drawing.
class LineSampleDelegate : public QStyledItemDelegate {
public:
    explicit LineSampleDelegate(CComboBoxEn& combo) : QStyledItemDelegate(&combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.row() < 0)
            return;
        m_combo.DrawItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected,
                         option.state & QStyle::State_Enabled);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            m_combo.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &m_combo);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A height of 0 or less keeps the style's own.
        if (m_combo.ItemHeight() > 0)
            size.setHeight(m_combo.ItemHeight());
        return size;
    }

private:
    CComboBoxEn& m_combo;
};

} // namespace

CComboBoxEn::CComboBoxEn(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new LineSampleDelegate(*this));
}

void CComboBoxEn::SetMode(int mode) {
    m_mode = mode;
    update();
}

void CComboBoxEn::SetPenStyle(int penStyle) {
    m_penStyle = penStyle;
    update();
}

void CComboBoxEn::SetItemHeight(int height) {
    m_itemHeight = height;
    // Row heights come from the delegate's sizeHint, which the view asks for while laying out, so
    // a new height needs a fresh layout.
    view()->doItemsLayout();
}

int CComboBoxEn::SampleLeft() const {
    // Every sample starts in one column right of the widest text, so each
    // line and its caption read apart and the lines line up.
    const QFontMetrics metrics(font());
    // This measures every item on each call, so a changed text or font needs no cache to be reset.
    // An empty list gives just the margin.
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    return widest + kLineMargin;
}

void CComboBoxEn::DrawItem(QPainter& painter, const QRect& rect, int item, bool selected,
                           bool enabled) const {
    // The inactive group is not used, so an enabled list keeps its colours when its window loses
    // activation.
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The clip stops a thick line or long text from spilling into neighbouring rows; restore()
    // lifts it again.
    painter.setClipRect(rect);
    painter.fillRect(rect, palette().color(group, selected ? QPalette::Highlight : QPalette::Base));
    painter.setFont(font());
    painter.setPen(palette().color(group, QPalette::Text));
    painter.drawText(rect.adjusted(0, kTextTop, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     itemText(item));

    int penStyle = 0;
    int penWidth = 1;
    if (m_mode == kWidthSamples) {
        penStyle = m_penStyle;
        // Item 0 gives a 1-pixel line and item 4 a 5-pixel one.
        penWidth = item + 1;
    } else if (m_mode == kStyleSamples) {
        penStyle = item; // items 0..4 are the pen styles in their order
    }
    if (m_mode == kWidthSamples || m_mode == kStyleSamples) {
        painter.setPen(
            QPen(selected ? Qt::white : Qt::black, penWidth, platform::toQtPenStyle(penStyle), Qt::FlatCap));
        const int y = rect.top() + rect.height() / 2;
        // QRect::right() is the last pixel inside, hence the + 1. With a row 100 wide from x = 0
        // and a widest text of 30, the line runs from 38 to 92.
        painter.drawLine(QPoint(rect.left() + SampleLeft(), y), QPoint(rect.right() + 1 - kLineMargin, y));
    }
    painter.restore();
}

void CComboBoxEn::paintEvent(QPaintEvent*) {
    // The closed list shows its current item as the open list draws it.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    // The style supplies the frame and arrow, and DrawItem the content.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // While the list is open the highlight belongs to its rows, so the field is drawn unselected.
    DrawItem(painter, field, currentIndex(), hasFocus() && !view()->isVisible(), isEnabled());
}
