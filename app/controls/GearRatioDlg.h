// A dialog that asks for two integers of 1..9999, such as the numerator and
// denominator of a gear ratio; the kind picks the name the caption and the
// prompt show.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class D10223;
}
namespace platform {
class UpDownControl;
}
class QLineEdit;

class CUieGearRatioDlg : public QDialog {
    Q_OBJECT
public:
    // Kind 2 names the second ratio; any other kind the first.
    explicit CUieGearRatioDlg(int kind, QWidget* parent = nullptr);
    ~CUieGearRatioDlg() override;

    void SetFirstValue(int value) { m_nFirst = value; }
    void SetSecondValue(int value) { m_nSecond = value; }
    int GetFirstValue() const { return m_nFirst; }
    int GetSecondValue() const { return m_nSecond; }

    int DoModal();
    // Takes both values only when each is a whole number of 1..9999; else a
    // message says so and the dialog stays.
    void accept() override;

private:
    void OnInitDialog();
    void Couple(platform::UpDownControl* spin, QLineEdit* field);

    std::unique_ptr<Ui::D10223> m_ui;
    int m_nKind;
    int m_nFirst = 0;
    int m_nSecond = 0;
};
