// The parameter access level dialog: three radios for levels 0, 1 and 2.
// Each click applies the level chosen at once: going down needs nothing,
// going up asks for the level's password. The level holds for the program
// and is stored in the main configuration file for the next start.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class D550;
}

class QRadioButton;

class CPrmAuthority : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 550;
    static constexpr const char* kLevel1Password = "3941";
    static constexpr const char* kLevel2Password = "kirva3904";

    explicit CPrmAuthority(QWidget* parent = nullptr);
    ~CPrmAuthority() override;

    // Checks the radio of the level in effect and runs the dialog.
    int DoModal();

    // Applies the radio checked now; 1 when it granted level 2, else 0.
    int ApplyChoice();
    // 1 when the last apply granted level 2 (at the start: level 2 is in effect).
    int GetResult() const { return m_nResult; }

private:
    void OnInitDialog();
    void OnChoice();
    // Sets both flags and stores the level; a failed store is reported.
    void SetLevel(bool level1, bool level2, int stored);
    // After a refused change: the radio of the level that holds.
    void ShowLevelInEffect();

    std::unique_ptr<Ui::D550> m_ui;
    int m_nResult = 0;
};
