/*
 * Moves the controls of a fixed layout when their window changes size. TemplateLoaded sets the
 * starting size, each resize event passes through Resized, and RepositionControls then calls Move
 * for the controls, which shifts their edges through AnchoredRect. Move works from the difference
 * between the two stored sizes, so Resized has to run first, and a control should be moved once
 * per resize: a second call would apply the same change again.
 */
#include "ScalableDlg.h"

#include <QResizeEvent>
#include <QVariant>

#include <algorithm>

namespace scalable {

QRect AnchoredRect(const QRect& rect, unsigned anchor, int dx, int dy) {
    int left = rect.left();
    int top = rect.top();
    // Right and bottom are kept one past the last pixel, unlike QRect::right(), so that right -
    // left is the width. With left 10, width 100 and kStretchRight, dx 20 takes right from 110 to
    // 130 and the width to 120.
    int right = left + rect.width();
    int bottom = top + rect.height();
    const int half = dx / 2;

    switch (anchor & 0x0Fu) {
    case kStretchRight:
        right += dx;
        break;
    case kFollowRight:
        left += dx;
        right += dx;
        break;
    // Pairs with kStretchHalf: for dx 21 the left edge here and the right edge there both move by
    // 10, so the gap between two such neighbours stays the same.
    case kStretchFromMid:
        left += half;
        right += dx;
        break;
    case kStretchHalf:
        right += half;
        break;
    case kFollowMid:
        left += half;
        right += half;
        break;
    default:
        break;
    }
    switch (anchor & 0xF0u) {
    case kStretchBottom:
        bottom += dy;
        break;
    case kFollowBottom:
        top += dy;
        bottom += dy;
        break;
    default:
        break;
    }
    return QRect(left, top, right - left, bottom - top);
}

QWidget* FindControl(const QWidget* parent, int id) {
    return parent->findChild<QWidget*>(QStringLiteral("c%1").arg(id));
}

int ControlId(const QWidget* control) {
    const QString name = control->objectName();
    if (!name.startsWith(QLatin1Char('c')))
        return 0;
    bool isNumber = false;
    // The whole rest of the name must be a number: "c2396up" fails the conversion and gives 0.
    const int id = QStringView(name).mid(1).toInt(&isNumber);
    return isNumber && id > 0 ? id : 0;
}

void CUieScalableSizer::TemplateLoaded(QSize size) {
    // Equal sizes make the change zero until the next resize.
    m_previous = size;
    m_current = size;
    m_known = true;
}

bool CUieScalableSizer::Resized(QSize size, bool hasControls) {
    m_previous = m_current;
    m_current = size;
    if (!m_known) {
        // Controls built without a template are in place for the first size
        // the window gets.
        m_previous = size;
        m_known = true;
        return false;
    }
    return hasControls;
}

void CUieScalableSizer::Move(QWidget* control, unsigned anchor) const {
    if (control == nullptr)
        return;
    // A window shrunk far enough gives a control a width or height below
    // zero, which the control cannot take. The computed rectangle is kept
    // with the control, so that growing the window again brings the control
    // back to its place and size, unless someone else has moved it since.
    static const char* const kComputedRect = "scalableComputedRect";
    static const char* const kShownRect = "scalableShownRect";
    // Example with kStretchRight: a control 50 wide in a window shrunk by 80 has a computed width
    // of -30 and is shown with 0. Growing by 80 from the computed value gives 50 again; from the
    // shown one it would give 80.
    QRect from = control->geometry();
    const QVariant computed = control->property(kComputedRect);
    if (computed.isValid() && control->property(kShownRect).toRect() == from)
        from = computed.toRect();

    const int dx = m_current.width() - m_previous.width();
    const int dy = m_current.height() - m_previous.height();
    const QRect moved = AnchoredRect(from, anchor, dx, dy);
    const QRect shown(moved.left(), moved.top(), std::max(moved.width(), 0), std::max(moved.height(), 0));
    if (shown != control->geometry())
        control->setGeometry(shown);
    control->setProperty(kComputedRect, moved);
    // Read back rather than taken from `shown`, because the widget's minimum and maximum size can
    // alter what setGeometry was given, and the next call compares against the real geometry.
    control->setProperty(kShownRect, control->geometry());
}

} // namespace scalable

CUieScalableDlg::CUieScalableDlg(int templateId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId) {}

void CUieScalableDlg::MoveControl(int id, unsigned anchor) {
    m_sizer.Move(scalable::FindControl(this, id), anchor);
}

void CUieScalableDlg::MoveControlWnd(QWidget* control, unsigned anchor) {
    m_sizer.Move(control, anchor);
}

void CUieScalableDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const bool hasControls = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
    if (m_sizer.Resized(event->size(), hasControls))
        RepositionControls();
}
