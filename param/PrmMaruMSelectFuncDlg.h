// Chooses which parameter groups of a set are enabled: all of them through
// the all-groups box, or single groups in a check list. A record here is an
// option flag of the set: record i holds option flag i, counted over the runs
// of entries with one code character as the library counts them
// (applyOptionFlags) and as the document derives them after opening a file.
// The chart page's group table counts differently (by list position from 1,
// with an empty record 0); nothing of it crosses into this dialog.
//
// Two variants: for a document (the chart page's Select Groups button) and
// for a set that is not yet in a document (the new-set dialog). The caller
// fills the checked values and the all-groups value through GetSelection
// before DoModal and copies the checked values back after OK.
#pragma once

#include "ParaSetRecord.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class CPrmEditDoc;
class QListWidgetItem;

namespace Ui {
class D30727;
}

class CPrmMaruMSelectFuncDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 30727;
    static constexpr int kMaxGroups = cindral::kOptionFlagCount;

    struct GroupRecord {
        int shown = 0;   // the group is listed
        int checked = 0; // the option flag of the group
        std::uint8_t groupNumber = 0;
        char groupCode = 0;
        int accessLevel = 0;
    };
    using GroupRecords = std::array<GroupRecord, kMaxGroups>;

    // Which rule decides that a group is listed.
    enum class Variant { Document, Set };

    CPrmMaruMSelectFuncDlg(QWidget* parent, CPrmEditDoc* document);
    CPrmMaruMSelectFuncDlg(QWidget* parent, SPrdPara_Data* set);
    ~CPrmMaruMSelectFuncDlg() override;

    void SetAllGroups(int allGroups) { m_bAllGroups = allGroups; }
    // Either pointer may be null.
    void GetSelection(int* allGroups, GroupRecords** records);
    int GetGroupCount() const { return m_nGroupCount; }

    // Fills and lists the groups anew each time the dialog opens.
    int DoModal();

    // Fills the records' group fields and shown values from the set with the
    // granted access levels; the set variant also takes the checked values
    // from the set's option flags. Returns the number of records in use.
    static int FillGroups(const SPrdPara_Data& set, Variant variant, GroupRecords& records,
                          bool level1Granted, bool level2Granted);
    // The text of the list line for record `index`, in the program's language.
    static QString GroupLineText(int index);

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CPrmMaruMSelectFuncDlg(QWidget* parent, CPrmEditDoc* document, SPrdPara_Data* set);
    void OnInitDialog();
    void OnAllGroups();

    std::unique_ptr<Ui::D30727> m_ui;
    int m_bAllGroups = 0;
    CPrmEditDoc* m_pDocument = nullptr;
    int m_nGroupCount = 0;
    GroupRecords m_records{};
    SPrdPara_Data* m_pSet = nullptr;
    // The list line of each shown record, in record order.
    std::array<QListWidgetItem*, kMaxGroups> m_lines{};
    bool m_bInitialised = false;
};
