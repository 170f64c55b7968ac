// A spin control for floating-point values: the up-down control's integer
// positions map onto minimum..maximum, and each arrow step adds or takes one
// step from the value in the buddy field, kept within the bounds. The buddy
// shows the value by the format string when one is set, else with the set
// decimals (automatic by default) and trailing zeros trimmed.
#pragma once

#include "UpDownControl.h"

#include <QByteArray>
#include <QString>

class QLineEdit;

class CNumSpinCtrl : public platform::UpDownControl {
    Q_OBJECT
public:
    explicit CNumSpinCtrl(QWidget* parent = nullptr);

    // Attaches the field that shows the value and takes the position from
    // its text.
    void SetBuddy(QLineEdit* buddy);

    void SetRangeAndDelta(double minimum, double maximum, double delta);
    void GetRangeAndDelta(double& minimum, double& maximum, double& delta) const;

    // The buddy's text read as a number (0 without a buddy).
    double GetPos() const;
    // Writes the value into the buddy and moves the position.
    void SetPos(double value);

    void SetDecimals(int decimals) { m_decimals = decimals; }
    int GetDecimals() const { return m_decimals; }
    // A printf format for one double, such as "%.3f"; nullptr clears it.
    void SetFormatString(const char* format);

    // The buddy text of a value without a format string.
    QString FormatValue(double value) const;
    // The decimal point the buddy's texts use both ways.
    char GetDecimalPoint() const { return m_decimalPoint; }

private:
    void Initialise();
    void SetPositionOf(double value);
    void OnDeltaPos(platform::UpDownDelta* change);
    QString BuddyText(double value) const;
    QLineEdit* Buddy() const;

    double m_minimum = 0.0;
    double m_maximum = 100.0;
    double m_step = 1.0;
    int m_rangeCount = 100;
    int m_decimals = -1;
    QByteArray m_format;
    bool m_trimZeros = true;
    char m_decimalPoint;
};
