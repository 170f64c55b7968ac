// The source page of the trace settings: how many analog and digital
// channels a trace has and, for every slot in use, its source: an analog
// source of the drive type, or a digital signal chosen by block and signal.
// It edits the host's working copy and the channel bytes of its trace
// parameter record; the lists come from the view's catalogues. An analog slot
// keeps its source's position among the listed sources, a digital slot its
// signal's (FileNo, BitPosi): list positions of blocks and signals are never
// stored.
#pragma once

#include "SheetPage.h"

#include <array>
#include <memory>

namespace Ui {
class D483;
}

class CTraceSettingsHost;
class QComboBox;
class QLabel;
class QRadioButton;
struct SDigitalTable;
struct STraceSourceTable;

class CTraceSourceSel : public CUieSheetPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 483;

    explicit CTraceSourceSel(CTraceSettingsHost& host, QWidget* parent = nullptr);
    ~CTraceSourceSel() override;

    void OnInitPage() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

    int AnalogCount() const { return m_analogCount; }
    int DigitalCount() const { return m_digitalCount; }

private:
    struct SSlotRow {
        QLabel* kind = nullptr;
        QLabel* blockLabel = nullptr;
        QComboBox* block = nullptr;
        QLabel* sourceLabel = nullptr;
        QComboBox* source = nullptr;
    };

    void OnAnalogCountChosen(int analog);
    void OnDigitalCountChosen(int digital);
    void OnBlockChosen(int slot);

    // The counts the working copy holds, shown on the radios.
    void TakeCountsFromRecord();
    void ShowCounts();
    void EnableDigitalRadios();
    void RefreshRows();
    void FillRow(int slot);
    void EnableRows(int used);
    // Writes every slot's choice into the working copy and the parameter
    // record, up to the first slot whose list has no selection.
    void Apply();

    const STraceSourceTable* AnalogTable(int slot) const;
    const SDigitalTable* DigitalTable(int slot) const;

    std::unique_ptr<Ui::D483> m_ui;
    CTraceSettingsHost& m_host;
    std::array<SSlotRow, 8> m_rows{};
    std::array<QRadioButton*, 5> m_analogRadios{};
    std::array<QRadioButton*, 9> m_digitalRadios{};
    int m_analogCount = 0;
    int m_digitalCount = 0;
    // The servo type whose lists each slot shows: the type of the drive the
    // first slot is connected to.
    std::array<int, 8> m_driveType{};
};
