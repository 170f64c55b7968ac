// The compare result window: loads a second parameter set from a parameter
// file or from a drive, compares it entry by entry with the document's set,
// keeps every entry's result in the view's compare table (which the chart
// page reads) and lists the entries that differ. Selecting a listed row
// points the parameter information window at that entry. "Compare again"
// re-reads the same source.
//
// The window is a child of the document's window: it is hidden until a
// compare succeeds and goes when that window goes.
#pragma once

#include "PrmChartHost.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class CPrmDataSet;
class CPrmCompareHost;
class CUieCmpExecPrint;
struct SPrdPara_Entry;

namespace Ui {
class D10153;
}

class CUieCmpExecDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 10153;
    // Entries compared at most (the table holds a few more rows).
    static constexpr int kMaxComparedEntries = 1500;
    static constexpr int kProgressStep = 5;
    static constexpr int kProgressIntervalMs = 70;

    // Zeroes the view's compare table.
    CUieCmpExecDlg(int kind, CPrmCompareHost* view, QWidget* parent);
    ~CUieCmpExecDlg() override;

    // Compares `set` with the file `path`, or with the drive of connection
    // entry `target` when `path` is empty. Returns whether it succeeded.
    virtual bool StartCompare(CPrmDataSet* set, const QString& path, int target);
    // One complete compare and list fill with the stored source.
    bool RunCompare();
    // Loads the other set and fills the compare table; shows the window.
    virtual bool DoCompare();
    virtual void FillResultList();

    // Writes the compare table rows of `document`'s entries (up to 1,500)
    // against the entries of `other` of the same code; returns the rows written.
    int CompareSets(const CPrmDataSet& document, const CPrmDataSet& other);

    // The print text of listed row `row` into `buffer` (`capacity` bytes,
    // cut on a character boundary); 1 when there is a text, else 0.
    std::uint16_t FormatResultLine(int row, char* buffer, int capacity) const;

    // The report of the listed rows; no command of the window prints it.
    CUieCmpExecPrint* GetPrint() const { return m_pPrint.get(); }

    int GetListedCount() const { return m_nListed; }
    int GetRowsWritten() const { return m_nRowsWritten; }
    const QString& GetDocumentName() const { return m_strDocumentName; }
    const QString& GetOtherName() const { return m_strOtherName; }

private:
    void OnTimer();
    void OnCurrentRowChanged();

    std::unique_ptr<Ui::D10153> m_ui;
    // The view is null once it went; m_pViewWidget says when.
    CPrmCompareHost* View() const { return m_pViewWidget ? m_pView : nullptr; }

    CPrmCompareHost* m_pView = nullptr;
    QPointer<QWidget> m_pViewWidget;
    CPrmChartHost::CompareRow* m_pRowTable = nullptr;
    int m_nRowsWritten = 0;
    int m_nKind = 0;
    bool m_bFilling = true;
    QString m_strFilePath; // empty for a drive compare
    int m_nTarget = 0;
    int m_nStation = 0;
    CPrmDataSet* m_pDataSet = nullptr;
    int m_nListed = 0;
    QString m_strDocumentName;
    QString m_strOtherName;
    QString m_strFailure; // what the last run that failed shows
    QTimer m_timer;
    std::unique_ptr<CUieCmpExecPrint> m_pPrint;
};
