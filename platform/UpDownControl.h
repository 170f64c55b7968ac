// A pair of arrow buttons that steps an integer position within a range and
// may have a buddy field beside it. It keeps the rules that
// dialog code relies on: the range may run backwards (the default is 100..0),
// and the step's sign follows the range, so the up arrow moves towards the
// range's second bound: -1 for 100..0, +1 for 0..100. Before the position
// moves, `deltaPos` offers the step to whoever listens, who may veto it.
#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace platform {

// One step the control is about to take. A listener sets `vetoed` to keep
// the position where it is.
struct UpDownDelta {
    int position = 0; // the position before the step
    int delta = 0;    // +1 or -1, by the sign rule of the range
    bool vetoed = false;
};

class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent = nullptr);

    // The range as given: `minimum` is where the down arrow leads and
    // `maximum` where the up arrow leads, so minimum may exceed maximum.
    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    // The position, kept between the two bounds. Setting it notifies nobody.
    void setPosition(int position);
    int position() const { return position_; }

    // The field whose Up and Down keys step the control (while arrow keys are
    // on). The control does not write into it; a listener does.
    void setBuddy(QWidget* buddy);
    QWidget* buddy() const { return buddy_; }
    void setArrowKeys(bool on) { arrowKeys_ = on; }
    bool arrowKeys() const { return arrowKeys_; }

    // What the up and down arrows do: offer the step, then move unless it
    // was vetoed.
    void stepUp() { step(true); }
    void stepDown() { step(false); }

    // The step the up arrow gives for a range: +1 when minimum <= maximum,
    // else -1; the down arrow gives the opposite.
    static int upDelta(int minimum, int maximum) { return minimum <= maximum ? 1 : -1; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // Emitted before each step by a person (arrow button or buddy key); the
    // listener must be connected directly to veto.
    void deltaPos(platform::UpDownDelta* change);
    // Emitted after a step moved the position.
    void positionChanged(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(bool up);
    int clamped(int position) const;

    QToolButton* up_;
    QToolButton* down_;
    QPointer<QWidget> buddy_;
    int minimum_ = 100;
    int maximum_ = 0;
    int position_ = 0;
    bool arrowKeys_ = true;
};

} // namespace platform
