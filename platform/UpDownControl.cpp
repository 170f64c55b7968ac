/*
 * Steps an integer when an arrow button is clicked or the buddy field gets an Up or Down key. Both
 * routes meet in step, which offers the change through deltaPos, moves within the range unless
 * vetoed, and then reports the new position. setRange and setPosition emit nothing, so their
 * caller has to update whatever shows the position.
 */
#include "UpDownControl.h"

#include <QEvent>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

namespace platform {

UpDownControl::UpDownControl(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    for (QToolButton* arrow : {up_, down_}) {
        // The arrows repeat while held and never take the focus from the
        // buddy, so typing goes on where it was.
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRaise(false);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, [this] { step(true); });
    connect(down_, &QToolButton::clicked, this, [this] { step(false); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void UpDownControl::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    // A position outside the new range moves to the nearer bound: 50 becomes 10 for 0..10.
    position_ = clamped(position_);
}

void UpDownControl::setPosition(int position) {
    position_ = clamped(position);
}

int UpDownControl::clamped(int position) const {
    // std::clamp needs the lower bound first, so a backward range such as 100..0 is sorted here.
    return std::clamp(position, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
}

void UpDownControl::setBuddy(QWidget* buddy) {
    // buddy_ is a QPointer and turns null when the field is destroyed, so a dead widget is not
    // touched here.
    if (buddy_)
        buddy_->removeEventFilter(this);
    buddy_ = buddy;
    if (buddy_)
        buddy_->installEventFilter(this);
}

void UpDownControl::step(bool up) {
    UpDownDelta change;
    change.position = position_;
    // For 100..0 at position 40 the up arrow offers -1, which leads to 39.
    change.delta = up ? upDelta(minimum_, maximum_) : -upDelta(minimum_, maximum_);
    emit deltaPos(&change);
    if (change.vetoed)
        return;
    // The delta is read after the signal, so a directly connected listener can alter the step as
    // well as veto it; the result is still clamped. At a bound the step is offered, but no
    // positionChanged follows.
    const int moved = clamped(position_ + change.delta);
    if (moved == position_)
        return;
    position_ = moved;
    emit positionChanged(position_);
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && arrowKeys_ && isEnabled() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad arrows carry KeypadModifier. With Shift, Ctrl or Alt held the key goes on to the
        // field.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Up) {
                step(true);
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                step(false);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QSize UpDownControl::sizeHint() const {
    // As wide as a scroll bar is thick, scaled with the font; tall enough for
    // two arrows of a text line.
    const int line = fontMetrics().height();
    return {std::max(16, line), line + 8};
}

void UpDownControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 25 gives 12 and 13.
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace platform
