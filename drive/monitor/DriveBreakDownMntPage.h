// The drive monitor's alarm page: the drive's current alarm, its alarm
// history of 20 records in a grid with the selected record's details, and
// three commands: reset the alarm, clear the history, save the history as
// a CSV file.
#pragma once

#include "DMBreakDownData.h"
#include "DMInterfacePropertyPage.h"

#include <array>
#include <memory>

class CUieFlexGrid;
class QLabel;
class QPushButton;
class QWheelEvent;

namespace Ui {
class D12290;
}

class CDriveBreakDownMntPage : public CDMInterfacePropertyPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 12290;
    // The detail panel's fields in their control order.
    static constexpr int kDetailFields = 12;

    explicit CDriveBreakDownMntPage(CMonitorPageHost* owner, QWidget* parent = nullptr);
    ~CDriveBreakDownMntPage() override;

    void SetDriveType(int driveType) override;
    // The grid, the current alarm and the details get their first texts.
    void OnInitDialog() override;
    // The first activation asks the sheet for a poll at once.
    bool OnSetActive() override;

    const CDMBreakDownData::Data& Data() const { return m_holder.data(); }
    CUieFlexGrid* Grid() const;
    std::array<QLabel*, kDetailFields> DetailLabels() const;

protected:
    PageRead MakeRead() override;
    CGetInverterData& Holder() override { return m_holder; }
    // The wheel moves the grid's top row by one.
    void wheelEvent(QWheelEvent* event) override;

private:
    void SetUpGrid();
    void ShowRead(short result, const CDMBreakDownData::Data& data);
    void ShowRows();
    void FitColumns();
    void ShowDetail();
    void OnResetAlarm();
    void OnClearHistory();
    void OnSaveCsv();
    // Asks question `questionId`; after OK sends trial command `code` with
    // value 1 as a page command, the focus back on `button`. True when
    // the drive carried it out, or when the user cancelled.
    bool RunAlarmCommand(unsigned questionId, int code, QPushButton* button);

    std::unique_ptr<Ui::D12290> m_ui;
    CDMBreakDownData m_holder;
    bool m_activated = false;
};
