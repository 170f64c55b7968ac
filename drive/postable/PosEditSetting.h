// The position table's two settings: the resolution of value 5 and the
// decimals of positions.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class D518;
}

class CPosEditSetting : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 518;

    // Opens with the radios of `value5Milli` (0/1) and `decimals` (0..5) checked.
    CPosEditSetting(int value5Milli, int decimals, QWidget* parent = nullptr);
    ~CPosEditSetting() override;

    // After OK: the checked radio of each group.
    int Value5Milli() const { return m_value5Milli; }
    int Decimals() const { return m_decimals; }

    void accept() override;

private:
    std::unique_ptr<Ui::D518> m_ui;
    int m_value5Milli;
    int m_decimals;
};
