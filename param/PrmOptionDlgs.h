// The small dialogs that ask for the options of a whole-set operation of the
// parameter editor before it starts: CfncWrtSel (write to the drive: write
// mode and two options), CFuncReadSel (read from the drive: the read mode),
// CFuncSetPrintDlg (print: one option) and CInitInvSelectMode (initialise
// the drive's parameters: whether the set takes the defaults too). They only
// collect choices; the editor view carries the operations out. A dialog kept
// as a member offers its last choice again.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class D330;
class D363;
class D322;
class D327;
} // namespace Ui

// Write mode 1 (every parameter) was confirmed once; kept until the program ends.
extern bool g_bWriteMode1Enabled;

class CfncWrtSel : public QDialog {
    Q_OBJECT
public:
    // The radios of the four write modes.
    static constexpr int kRadioMode0 = 2597;
    static constexpr int kRadioMode2 = 2598;
    static constexpr int kRadioMode1 = 2599;
    static constexpr int kRadioMode3 = 2600;

    explicit CfncWrtSel(QWidget* parent = nullptr);
    ~CfncWrtSel() override;

    int DoModal();
    // The radio checked when OK was pressed (2597..2600), 0 for none.
    int GetChosenRadio() const { return m_nChosenRadio; }
    // The write mode of a radio (0, 2, 1, 3), −1 for none.
    static int WriteModeOfRadio(int radio);
    // Option A: read back what was written; option B: P2.97 may be written.
    int GetOptionA() const { return m_nOptionA; }
    int GetOptionB() const { return m_nOptionB; }

    void accept() override;

private:
    void OnInitDialog();
    void OnAllowP297Clicked(bool checked);
    void OnMode1EnableClicked(bool checked);
    // Mode 1 without its confirmation is never offered: its radio gives way
    // to mode 2.
    void ApplyMode1Enable();
    class QRadioButton* Radio(int id) const;

    std::unique_ptr<Ui::D330> m_ui;
    int m_nOptionA = 0;
    int m_nOptionB = 1;
    int m_nMode1Enable = 0;
    int m_nSelectedRadio = kRadioMode2;
    int m_nChosenRadio = 0;
};

class CFuncReadSel : public QDialog {
    Q_OBJECT
public:
    explicit CFuncReadSel(QWidget* parent = nullptr);
    ~CFuncReadSel() override;

    int DoModal();
    // 1: the values read become the drive's reference (change marks cleared).
    int GetReadMode() const { return m_nReadMode; }
    void accept() override;

private:
    std::unique_ptr<Ui::D363> m_ui;
    int m_nReadMode = 1;
};

class CFuncSetPrintDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFuncSetPrintDlg(QWidget* parent = nullptr);
    ~CFuncSetPrintDlg() override;

    int DoModal();
    int GetPrintOption() const { return m_nPrintOption; }
    void accept() override;

private:
    std::unique_ptr<Ui::D322> m_ui;
    int m_nPrintOption = 0;
};

class CInitInvSelectMode : public QDialog {
    Q_OBJECT
public:
    explicit CInitInvSelectMode(QWidget* parent = nullptr);
    ~CInitInvSelectMode() override;

    int DoModal() { return exec(); }
    // 1: the document's values are set to their defaults too.
    int GetApplyDefaults() const { return m_nApplyDefaults; }
    void accept() override;

private:
    std::unique_ptr<Ui::D327> m_ui;
    int m_nApplyDefaults = 0;
};
