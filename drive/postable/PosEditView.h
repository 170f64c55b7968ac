// The view of a position table: a tabbed sheet whose only page is the table
// editor. The drive chosen in the sheet's selector is the drive of the
// page's transfers. It saves the table itself and has nothing to print.
#pragma once

#include "PosEditHost.h"
#include "SheetView.h"

class CPosEditDlg;
class CPosEditDoc;

class CPosEditView : public CUieSheetView, public CPosEditHost {
    Q_OBJECT
public:
    static constexpr int kFileSave = 57603;
    static constexpr int kFileSaveAs = 57604;

    explicit CPosEditView(CUieDocument& document, QWidget* parent = nullptr);
    ~CPosEditView() override;

    CPosEditDoc* GetPosDocument() const;
    CPosEditDlg* EditPage() const { return m_page; }

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(int id, CUieCmdUI& ui) override;

    SPosTableData* PosTable() override;
    void SetPosTableModified() override;
    int ReadPosTable(int station) override;
    int WritePosTable(int station, bool writeAll) override;
    int PosTableStation() const override { return GetConnectionKNo(); }

private:
    void OnFileSave();
    void OnFileSaveAs();
    // The page reads the table again once the save is through.
    void PostPageRefresh();

    CPosEditDlg* m_page = nullptr;
};
