// A dialog that asks for one floating-point value within bounds. The arrows
// beside the field step the value by the step size and keep it within the
// bounds; OK takes only a number within them (both included), else a message
// says so and the dialog stays.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class D10224;
}
namespace platform {
struct UpDownDelta;
}

class CUieValueInputDlg : public QDialog {
    Q_OBJECT
public:
    explicit CUieValueInputDlg(QWidget* parent = nullptr);
    ~CUieValueInputDlg() override;

    // Set before DoModal. An empty caption, label or unit leaves the
    // template's text.
    void SetStep(double step) { m_dStep = step; }
    void SetRange(double minimum, double maximum) {
        m_dMin = minimum;
        m_dMax = maximum;
    }
    void SetCaption(const QString& caption) { m_strCaption = caption; }
    void SetLabel(const QString& label) { m_strLabel = label; }
    void SetUnit(const QString& unit) { m_strUnit = unit; }
    // A printf format for one floating-point number ("%6.2lf").
    void SetFormat(const QString& format) { m_strFormat = format; }
    void SetValue(double value) { m_dValue = value; }

    double GetValue() const { return m_dValue; }
    double GetStep() const { return m_dStep; }
    double GetMinimum() const { return m_dMin; }
    double GetMaximum() const { return m_dMax; }

    int DoModal();
    void accept() override;

private:
    void OnInitDialog();
    void OnDeltaPos(platform::UpDownDelta* change);
    void OnTextChanged(const QString& text);
    void ShowValue();

    std::unique_ptr<Ui::D10224> m_ui;
    double m_dStep = 0.01;
    double m_dMax = 9000.0;
    double m_dMin = 0.01;
    QString m_strCaption;
    QString m_strLabel;
    QString m_strUnit;
    QString m_strFormat = QStringLiteral("%6.2lf");
    double m_dValue = 0.0;
};
