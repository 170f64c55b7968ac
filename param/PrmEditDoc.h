// A parameter document: one open parameter set of the file kind its open
// request names, made as a new default set (offline), read from a drive (the
// request's station, a connection entry) or opened from a ".FPD" file. It owns its
// CPrmDataSet, saves it through the library, keeps the modified state and,
// when it closes with unsaved changes or entries that still wait for the
// drive, asks with the close dialog whether to write to the drive its window
// shows and whether to save to a file, and does what was chosen.
//
// Views get UpdateAllViews hints: 0 when everything changed (after new and
// open), 1 after a write to a drive, 1000 + i when entry i changed.
#pragma once

#include "Document.h"
#include "OpenRequest.h"
#include "PrmDataSet.h"

#include <array>
#include <functional>
#include <memory>
#include <span>

// The application's transfer buffer that drive transfers of a set use; empty
// before start-up.
std::span<char> AppTransferBuffer();

class CPrmEditDoc : public CUieDocument {
    Q_OBJECT
public:
    static constexpr long kEntryHintBase = 1000;
    // The entries' values or write states changed through a transfer.
    static constexpr long kWriteStatusHint = 1;

    explicit CPrmEditDoc(const OpenRequest& request = {}, int createArg = 0);
    ~CPrmEditDoc() override;

    CPrmDataSet* GetDataSet() { return m_pDataSet.get(); }
    const CPrmDataSet* GetDataSet() const { return m_pDataSet.get(); }
    SPrdPara_Entry* GetEntry(int i) { return m_pDataSet->GetEntry(i); }
    // Stores a value; on success marks the document modified and tells the
    // views (hint 1000 + entry). Returns the library's result.
    int SetValue(int entry, double value);

    // The model kind of the set, fixed when the document was made.
    int GetFileKind() const { return m_nFileKind; }

    // Groups the entries by the first character of their code text and
    // sets the option flags of each group from its first entry's option
    // marker (done after a file was opened).
    void DeriveOptionGroups();
    // Copies the document's option flags into the set (before a drive read).
    void CopyOptionFlagsToSet();
    const std::array<int, 30>& GetOptionFlags() const { return m_anOptionFlags; }
    bool IsAllGroups() const { return m_bAllGroups != 0; }
    int GetGroupCount() const { return m_nGroupCount; }
    // The group selection's result: the number of option groups, the
    // all-groups choice and the flag of group `group` (0..29).
    void SetGroupCount(int count);
    void SetAllGroups(bool allGroups) { m_bAllGroups = allGroups ? 1 : 0; }
    void SetOptionFlag(int group, int flag);

    // Checks the drive of connection entry `target` before the document
    // writes to it at close (the editor view installs its model and ROM
    // check); false stops the write and keeps the document open. Without a
    // check the write goes ahead.
    using DriveWriteCheck = std::function<bool(int target)>;
    void SetDriveWriteCheck(DriveWriteCheck check) { m_driveWriteCheck = std::move(check); }

    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;

protected:
    // Save As proposes the data folder for a set without a file.
    QString SaveFolder() const override;
    // Entries that still wait for the drive are unsaved work too.
    bool HasUnsavedWork() const override;
    // The close dialog: write to the drive preset when entries wait for it,
    // save preset when the set changed.
    CloseChoice AskBeforeClose() override;
    bool SaveAtCloseAsksName() const override { return true; }
    // The close dialog's write, to the window's drive.
    bool WriteToDriveBeforeClose(bool alsoSaving) override;

private:
    // The connection entry chosen in the drive box of the document's window;
    // 0 when it shows none.
    int WindowEntry() const;

    std::unique_ptr<CPrmDataSet> m_pDataSet;
    std::array<int, 30> m_anOptionFlags{};
    int m_bAllGroups = 0;
    int m_nGroupCount = 0;
    int m_nCreateArg = 0;
    int m_nFileKind = 0;
    // What a new document is built from: the station and the new set's settings.
    int m_nStation = -1;
    NewDocRequest m_newRequest;
    DriveWriteCheck m_driveWriteCheck;
};
