/*
 * Keeps a field's text and an integer arrow position together for one floating-point value. The
 * text is the only store of the value: GetPos parses it, and a change of bounds or buddy
 * recomputes the position from it. An arrow step reads the text, adds the step, clamps the sum and
 * writes the text back, while the base control moves the position.
 */
#include "NumSpinCtrl.h"
#include "NumSpinValue.h"

#include <QLineEdit>

#include <clocale>

namespace {

char CurrentDecimalPoint() {
    // Read once for each control, at construction; a later change of the C locale does not reach a
    // control that exists.
    const char* point = std::localeconv()->decimal_point;
    return point && *point ? *point : '.';
}

} // namespace

CNumSpinCtrl::CNumSpinCtrl(QWidget* parent)
    : platform::UpDownControl(parent), m_decimalPoint(CurrentDecimalPoint()) {
    // The buddy shows values this control writes itself; the arrow keys in
    // the buddy step it.
    setArrowKeys(true);
    connect(this, &platform::UpDownControl::deltaPos, this, &CNumSpinCtrl::OnDeltaPos, Qt::DirectConnection);
    Initialise();
}

void CNumSpinCtrl::Initialise() {
    // The count comes before the position, which is scaled by it. A zero step gives no count and
    // keeps the previous one. With 0..5 and a step of 0.5 the count is 10, and the text "2.5"
    // takes position 5.
    if (const auto count = numspin::RangeCount(m_minimum, m_maximum, m_step))
        m_rangeCount = *count;
    setRange(0, m_rangeCount);
    SetPositionOf(GetPos());
}

void CNumSpinCtrl::SetBuddy(QLineEdit* buddy) {
    setBuddy(buddy);
    SetPositionOf(GetPos());
}

QLineEdit* CNumSpinCtrl::Buddy() const {
    return qobject_cast<QLineEdit*>(buddy());
}

void CNumSpinCtrl::SetRangeAndDelta(double minimum, double maximum, double delta) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = delta;
    Initialise();
}

void CNumSpinCtrl::GetRangeAndDelta(double& minimum, double& maximum, double& delta) const {
    minimum = m_minimum;
    maximum = m_maximum;
    delta = m_step;
}

double CNumSpinCtrl::GetPos() const {
    const QLineEdit* buddy = Buddy();
    if (!buddy)
        return 0.0;
    QString text = buddy->text();
    text.replace(QLatin1Char(m_decimalPoint), QLatin1Char('.'));
    return numspin::ParseLeadingNumber(text);
}

// The text takes the value unclamped: on 0..100, SetPos(150) shows 150 with the position at 100,
// and the next arrow step brings the text back to 100.
void CNumSpinCtrl::SetPos(double value) {
    if (QLineEdit* buddy = Buddy())
        buddy->setText(BuddyText(value));
    SetPositionOf(value);
}

void CNumSpinCtrl::SetPositionOf(double value) {
    if (const auto position = numspin::PositionOf(value, m_minimum, m_maximum, m_rangeCount))
        setPosition(*position);
}

void CNumSpinCtrl::SetFormatString(const char* format) {
    m_format = format ? QByteArray(format) : QByteArray();
}

QString CNumSpinCtrl::FormatValue(double value) const {
    QString text = numspin::FormatValue(value, m_decimals, m_trimZeros);
    text.replace(QLatin1Char('.'), QLatin1Char(m_decimalPoint));
    return text;
}

QString CNumSpinCtrl::BuddyText(double value) const {
    if (m_format.isEmpty())
        return FormatValue(value);
    QString text = QString::asprintf(m_format.constData(), value);
    text.replace(QLatin1Char('.'), QLatin1Char(m_decimalPoint));
    return text;
}

void CNumSpinCtrl::OnDeltaPos(platform::UpDownDelta* change) {
    // Stepping from the text keeps fractions the position cannot hold: on 0..100 with a step of 1,
    // "2.5" goes up to "3.5", though its position was 3.
    double value = GetPos() + change->delta * m_step;
    if (value < m_minimum)
        value = m_minimum;
    if (value > m_maximum)
        value = m_maximum;
    if (QLineEdit* buddy = Buddy())
        buddy->setText(BuddyText(value));
    // The position itself moves by the up-down control's own rule.
}
