// The parameter chart page: tab 0 of the parameter editor. A tree of views on
// the left (all parameters, one group, an access level, changed from default,
// modified, the user's list, the last compare, the last search, marked) picks
// which rows of the parameter table on the right are shown; the table has one
// row per entry of the document's set, with its label, name, value, default,
// range and drive address. The page's buttons reach the view's read, write,
// initialise, find and compare commands; a popup menu on the table restores a
// default and keeps the user's list.
//
// The files of the page: this one (construction, buttons, events, edits),
// PrmChartTree.cpp (group table, tree, tree clicks), PrmChartRows.cpp (rows,
// view modes, colours).
#pragma once

#include "CommandTarget.h"
#include "PrmOptionDlgs.h"
#include "ScalablePage.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class CPrmDataSet;
class CPrmEditDoc;
class CPrmChartHost;
class CUieFlexGrid;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
struct SPrdPara_Entry;

namespace Ui {
class D10242;
}

class CPrmChartEditPage : public CUieScalablePage, public CUieCmdTarget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 10242;
    static constexpr int kTreeItems = 50;
    static constexpr int kRowTableSize = 2000;
    static constexpr int kRowHeight = 280;        // twips
    static constexpr int kCompareColWidth = 1700; // twips

    // Commands the page takes.
    static constexpr int kCmdPageRefresh = 11000;
    static constexpr int kCmdRestoreDefault = 11008;
    static constexpr int kCmdAddToList = 2008;
    static constexpr int kCmdRemoveFromList = 2010;

    // View modes of ShowRows.
    enum ViewMode {
        kAll = 0,
        kGroup = 1,
        kUserList = 2,
        kChangedFromDefault = 3,
        kCompareResult = 7,
        kSearchResult = 8,
        kNone = 9,
        kHeaderBlock = 10,
        kModified = 11,
        kLevel1 = 14,
        kLevel2 = 15,
        kMarked = 16,
    };

    // One group of entries: a run of entries whose code texts begin with the
    // same character.
    struct GroupRecord {
        int index = 0;
        int groupNumber = 0; // code text / 100
        QString codeText;    // the code character
        int listed = 0;      // the tree lists it whatever the file kind
    };

    explicit CPrmChartEditPage(CPrmChartHost* view, QWidget* parent = nullptr);
    ~CPrmChartEditPage() override;

    bool OnCmdMsg(int id) override;

    // Fills the table, then rebuilds the tree.
    void RefreshPage();
    void OnPageRefresh();
    // Shows the entries whose name holds `text`.
    void StartSearch(const QString& text);
    // After a read, an initialisation or an access-level change: the tree and
    // the rows again, in the same view.
    void RefreshValues();
    // The view's compare table was written again: the compare view, when it
    // is the one shown, shows the new results.
    void OnCompareRowsChanged();
    // Entry `index` of the document changed; with `refill` its row is
    // written again.
    void OnEntryChanged(int index, int refill);
    int LoadCurrentValue();
    // Stores `value` in the current entry (the value entry dialog's result)
    // and brings parameters it limits along.
    void UpdateLinkedParameters(double value);
    // The value entry dialog ended with OK on the current row: its text and
    // value, rounded as the entry shows it, go into the row and the document.
    void TakeEnteredValue(const QString& text, double value);
    // The current tree node and the print sub-selection.
    int GetPrintSelection(int* printChoice, int* subSelection) const;

    // The list kind of entry `index`: 0..2 with a user list record, −1 without.
    int GetListKind(int index) const;

    // For the view and the tests.
    CUieFlexGrid* Grid() const { return m_grid; }
    QTreeWidget* Tree() const { return m_tree; }
    QTreeWidgetItem* TreeItem(int i) const { return m_treeItems[static_cast<std::size_t>(i)]; }
    int GetViewMode() const { return m_nViewMode; }
    int GetViewArgument() const { return m_nViewArgument; }
    int GetCurrentEntry() const { return m_nCurrentEntry; }
    void SetCurrentRow(int row);
    const std::vector<GroupRecord>& Groups() const { return m_groups; }
    SPrdPara_Entry* RowEntry(int row) const;
    // Chooses the view of tree item `item` as a click on it does.
    void OnTreeClick(QTreeWidgetItem* item);
    void OnRestoreDefault();
    void AddToList(int kind);
    void OnRemoveFromList();
    void OnWriteButton();
    // Runs the group selection dialog and takes its choice into the
    // document's and the set's option flags.
    void OnSelectGroups();
    // Points the information window at the current entry and shows it.
    void ShowInfoWindow();

protected:
    void RepositionControls() override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CPrmEditDoc* Document();
    CPrmDataSet* DataSet();
    void SendToView(int id);

    // PrmChartTree.cpp
    void BuildGroupTable();
    void BuildTree();
    void RebuildTreeKeepSelection();
    QTreeWidgetItem* AddTreeItem(QTreeWidgetItem* parent, const QString& text, int index);
    int IndexOfItem(const QTreeWidgetItem* item) const;

    // PrmChartRows.cpp
    void FillGrid();
    void FillRow(SPrdPara_Entry& entry, int row);
    void ShowRows(int mode, int argument, bool refill);
    bool RowShownInMode(const SPrdPara_Entry& entry, int d, int mode, int argument) const;
    void ShowCompareValue(int d, int row);
    void SetCompareColumn(bool shown);
    void CommitValue(double value);
    void FormatCurrentValue();

    // Points the information window, when it exists, at the entry of `row`.
    void PointInfoWindow(int row);

    void OnGridMouseDown(short button, short shift, float x, float y);
    void OnGridRowColChange();
    void OnGridDblClick();

    std::unique_ptr<Ui::D10242> m_ui;
    std::vector<GroupRecord> m_groups;
    QTreeWidget* m_tree = nullptr;
    CUieFlexGrid* m_grid = nullptr;
    int m_nKind = 0;
    QMenu* m_popup = nullptr;
    CPrmEditDoc* m_pDocument = nullptr;
    CPrmDataSet* m_pDataSet = nullptr;
    int m_nCurrentEntry = 0;
    double m_dCurrentValue = 0;
    int m_nSavedRow = 0;
    int m_nFirstVisibleRow = 1;
    int m_nInitialised = 0;
    std::array<QTreeWidgetItem*, kTreeItems> m_treeItems{};
    int m_nCurrentNode = 0;
    int m_nViewMode = -1;
    int m_nViewArgument = 0;
    QTreeWidgetItem* m_lastClickedItem = nullptr;
    QString m_strLastClickedText;
    int m_nTreeRebuilding = 0;
    CFuncSetPrintDlg m_dlgPrintOptions;
    int m_nListNode = 0;
    int m_nCompareNode = 0;
    int m_nSearchNode = 0;
    int m_nChangedNode = 0;
    CPrmChartHost* m_pView;
    QString m_strSearch;
    SPrdPara_Entry* m_pCurrentEntry = nullptr;
    std::vector<SPrdPara_Entry*> m_rowTable;
    int m_nPrintSubSelection = 0;
    CfncWrtSel m_dlgWriteOptions;
};

// The compare column is shown (set by the compare view, cleared by the next
// other view).
extern bool g_bCompareColumnShown;
