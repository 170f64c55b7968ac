// A position-table document: one table of 15 points, made as a new table
// (offline for the file kind chosen at File New, or read from the drive of the
// connection entry the main frame puts in g_nNewDocStation), or opened from a
// ".PDC" file. It saves the table itself, and on closing a changed table asks
// with the close dialog whether to write it to the drive its window shows and
// whether to save it to a file. Its drive transfers run in a worker under the
// progress dialog, for itself and for the page.
#pragma once

#include "Document.h"
#include "PosTableData.h"

#include <functional>
#include <memory>

class CPosEditDoc : public CUieDocument {
    Q_OBJECT
public:
    CPosEditDoc();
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
    // menu commands do not take the focus from the editor.
    using PendingEditApply = std::function<void()>;
    void SetPendingEditApply(PendingEditApply apply) { m_applyPendingEdit = std::move(apply); }
    void ApplyPendingEdit();

    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    bool SaveModified() override;

private:
    // The name the close dialog and the Save dialog offer: the file name, or
    // the title up to its first blank.
    QString CloseDialogName() const;
    // The station of the drive the document's window shows (its page's
    // transfers go there); 0 when it shows none.
    int WindowStation() const;
    // The close dialog's write, to the window's drive: false keeps the
    // document open.
    bool WriteBeforeClose();
    // The close dialog's save: the Save dialog every time.
    bool SaveBeforeClose(const QString& name);

    std::unique_ptr<SPosTableData> m_pTable;
    PendingEditApply m_applyPendingEdit;
};
