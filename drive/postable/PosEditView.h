// The view of a position table: a tabbed sheet whose only page is the table
// editor. The drive chosen in the sheet's selector is the drive of the
// page's transfers. It has nothing to print.
#pragma once

#include "PosEditHost.h"
#include "SheetView.h"

class CPosEditDlg;
class CPosEditDoc;

class CPosEditView : public CUieSheetView, public CPosEditHost {
    Q_OBJECT
public:
    explicit CPosEditView(CUieDocument& document, QWidget* parent = nullptr);
    ~CPosEditView() override;

    CPosEditDoc* GetPosDocument() const;
    CPosEditDlg* EditPage() const { return m_page; }

    bool OnUpdateCmdUI(int id, CUieCmdUI& ui) override;
    // After a save the page reads the table again.
    void OnUpdate(CUieView* sender, long hint, QObject* object) override;

    SPosTableData* PosTable() override;
    void SetPosTableModified() override;
    int ReadPosTable(int station) override;
    int WritePosTable(int station, bool writeAll) override;
    int PosTableStation() const override { return GetConnectionKNo(); }

private:
    void PostPageRefresh();

    CPosEditDlg* m_page = nullptr;
};
