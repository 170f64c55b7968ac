// The view of a parameter document: a tabbed sheet whose first tab is the
// parameter chart page and whose second is the property list page, with the drive box that chooses the drive
// the view's commands talk to. The view owns the commands that act on the whole set: read from the drive,
// write to it in six modes (PrmWriteRoad.cpp), initialise the drive's parameters, find, set a parameter to
// its default, compare, the access level, save, and print and preview of the parameter list
// (PrmEditViewPrint.cpp).
#pragma once

#include "PrintDriver.h"
#include "PrmChartHost.h"
#include "PrmCompareHost.h"
#include "PrmFindDlg.h"
#include "PrmOptionDlgs.h"
#include "PrmPrintPages.h"
#include "SheetView.h"

#include <QDateTime>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CPrmChartEditPage;
class CPrmPropertyListPage;
class CPrmDataSet;
class CPrmEditDoc;
class QPaintDevice;
struct SPrintList;

class CPrmEditView : public CUieSheetView,
                     public CPrmChartHost,
                     public CPrmCompareHost,
                     public platform::PrintableView {
    Q_OBJECT
public:
    // Commands, besides the chart page's (CPrmChartHost).
    static constexpr int kAuthority = 32968;
    static constexpr int kSetDefault = 18873;
    static constexpr int kFilePrint = 57607;
    static constexpr int kFilePrintPreview = 57609;
    static constexpr int kCommSettings = 18772;
    static constexpr int kCommSettingsFrame = 2024;
    static constexpr int kPropertyPageSlot = 4;

    explicit CPrmEditView(CUieDocument& document, QWidget* parent = nullptr);
    ~CPrmEditView() override;

    CPrmEditDoc* GetParamDocument() const override;
    CPrmDataSet* GetDataSet() const override;
    CPrmChartEditPage* ChartPage() const { return m_pChartPage; }
    CPrmPropertyListPage* PropertyPage() const { return m_pPropertyPage; }
    CompareRow* GetRowTable() override { return m_pRowTable.get(); }

    void SetWriteOptionA(int option) override { m_nWriteOptionA = option; }
    void SetWriteOptionB(int option) override { m_nWriteOptionB = option; }
    int GetWriteOptionA() const { return m_nWriteOptionA; }
    int GetWriteOptionB() const { return m_nWriteOptionB; }
    // The write mode of a command (−1 for another command).
    static int WriteModeOfCommand(int id);

    // The write road, PrmWriteRoad.cpp. `station` is the drive checked: the
    // station of the connection entry that is to be written or read.
    bool RomCheck(bool adopt, int station);
    bool ModelCheck(int* mismatch, int station);
    void WriteParameters(int mode);
    // The station of connection entry `entry`; 0 when it has none.
    static int StationOfEntry(int entry);

    // Reads the set from the drive of the drive box; returns the library's
    // result (0, −74 read with a warning, or a failure).
    int ReadParameters(bool refresh, int readMode);
    // Initialises the drive's parameters (its defaults); with `apply` the
    // set takes its defaults too. Returns 0 or −29 on success.
    int InitialiseDriveParameters(bool apply);

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(int id, CUieCmdUI& ui) override;
    void SendCommand(int id) override { OnCmdMsg(id); }
    int GetFileKind() const override;
    int GetConnectionKNo() const override { return CUieSheetView::GetConnectionKNo(); }
    int GetConnectionEntry() const override { return CUieSheetView::GetConnectionEntry(); }
    QWidget* CompareHostWidget() override { return this; }
    QWidget* CompareOwnerWindow() const override { return Frame() ? Frame() : window(); }
    void CompareRowsChanged() override;
    void CloseWindow() override;
    void OnUpdate(CUieView* sender, long hint, QObject* object) override;
    int GetPrintExtraLines() const override { return 7; }

    // Printing the parameter list (PrmEditViewPrint.cpp): the list is made
    // before any dialog, so a list the library refuses shows its error text
    // and no dialog; the pages are cut by the page walk on the job's printer.
    bool OnPreparePrinting(platform::CPrintInfo& info) override;
    void OnBeginPrinting(platform::PrintContext& dc, platform::CPrintInfo& info) override;
    void OnPrepareDC(platform::PrintContext& dc, platform::CPrintInfo& info) override;
    void OnPrint(platform::PrintContext& dc, platform::CPrintInfo& info) override;
    void OnEndPrinting(platform::PrintContext& dc, platform::CPrintInfo& info) override;

private:
    void OnReadDrive();
    void OnInitDrive();
    void OnFind();
    void OnCompare();
    void OnSetDefault();
    void OnAuthority();
    // Runs `transfer` once the main frame's connection check is off the line,
    // and lets the check run again after it; nothing runs without a frame.
    void WithConnectionCheckSuspended(std::function<void()> transfer);
    // The document checks the drive with this view's ROM and model checks
    // before it writes to it at close.
    void InstallDriveWriteCheck();

    // Makes the print list and its pages for a printer; false (the error
    // text shown) when the library refuses the list.
    bool MakePrintList(const QPaintDevice& printer);
    void FetchPrintSelection();
    void PrintPageHeader(platform::PrintContext& dc, int width);

    std::unique_ptr<CompareRow[]> m_pRowTable;
    std::unique_ptr<SPrintList> m_pPrintList;
    std::vector<prmprint::Page> m_printPages;
    QDateTime m_printStart;
    int m_nPrintColumnsFlag = 0;
    int m_nPrintMode = 0;
    CPrmFindDlg m_dlgFind;
    int m_nWriteOptionA = 0;
    int m_nWriteOptionB = 0;
    int m_nWriteSpare = 0;
    CFuncReadSel m_dlgReadSel;
    CPrmChartEditPage* m_pChartPage = nullptr;
    CPrmPropertyListPage* m_pPropertyPage = nullptr;
};
