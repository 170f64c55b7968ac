// A position-table document: one table of 15 points of the file kind its open
// request names, made as a new table (offline, or read from the drive of the
// request's station, a connection entry), or opened from a ".PDC" file. It saves the table itself, and on
// closing a changed table asks with the close dialog whether to write it to the drive its window shows and
// whether to save it to a file. Its drive transfers run in a worker under the
// progress dialog, for itself and for the page.
#pragma once

#include "Document.h"
#include "OpenRequest.h"
#include "PosTableData.h"

#include <functional>
#include <memory>

class CPosEditDoc : public CUieDocument {
    Q_OBJECT
public:
    // The hint of the views' update after a save.
    static constexpr long kHintSaved = 1;

    explicit CPosEditDoc(const OpenRequest& request = {});
    ~CPosEditDoc() override;

    // The document's table; the view and the page edit it in place and mark
    // the document modified with SetModifiedFlag.
    SPosTableData* GetTable() { return m_pTable.get(); }
    const SPosTableData* GetTable() const { return m_pTable.get(); }

    // Drive transfers under the progress dialog, to the drive station
    // `station` (as openStation takes it). A read takes the points and the
    // settings only when it succeeded; a write clears the modified mark of
    // each point it sent, also when it failed later. 0 or the failure's code
    // (-31 when cancelled). Neither changes the document's modified flag.
    int ReadFromDrive(int station);
    int WriteToDrive(int station, bool writeAll);

    // The view installs the step that applies a value still being typed (a
    // panel box or the in-place editor that has the focus) as its focus loss
    // would. The document runs it before it saves and before it closes, since
    // menu commands do not take the focus from the editor. False when the
    // text was refused (it stays to be corrected): nothing is saved then.
    using PendingEditApply = std::function<bool()>;
    void SetPendingEditApply(PendingEditApply apply) { m_applyPendingEdit = std::move(apply); }
    bool ApplyPendingEdit();

    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;

protected:
    bool CanSave() override { return ApplyPendingEdit(); }
    void PrepareToSave() override { ApplyPendingEdit(); }
    // The close dialog: write to the drive off, save on.
    CloseChoice AskBeforeClose() override;
    bool SaveAtCloseAsksName() const override { return true; }
    // The close dialog's write: every point, to the window's drive.
    bool WriteToDriveBeforeClose(bool alsoSaving) override;

private:
    // The station of the drive the document's window shows (its page's
    // transfers go there); 0 when it shows none.
    int WindowStation() const;

    std::unique_ptr<SPosTableData> m_pTable;
    int m_nFileKind = 0;
    int m_nStation = -1; // the entry a new table is read from; -1: offline
    PendingEditApply m_applyPendingEdit;
};
