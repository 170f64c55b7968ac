// A drive script document: the script record (text in code page 936, the
// download options, the reserved value and the three variable tables) kept in
// a ".SSC" file, and the script-API list its page shows and its editor
// highlights. Its one view is the script view; the page reports load and save
// failures in its output pane.
#pragma once

#include "Document.h"
#include "ScriptApiList.h"
#include "ScriptRecord.h"
#include "ScriptTextCodec.h"

#include <optional>

class CScriptDocumentView;

class CScriptEditDoc : public CUieDocument {
    Q_OBJECT
public:
    static constexpr int kFileSave = 57603;
    static constexpr int kFileSaveAs = 57604;

    // The new-document values in the language of the resource pack; the
    // script-API list is read once, here.
    CScriptEditDoc();
    ~CScriptEditDoc() override;

    SScriptRecord& Record() { return m_record; }
    const SScriptRecord& Record() const { return m_record; }
    const SScriptApiList& ApiList() const { return m_apiList; }

    // The first view that is a script view; null when there is none.
    CScriptDocumentView* FindScriptView() const;

    // The editor's text, written in as it changes and kept in code page 936.
    // A character without a code there is remembered with its place; the
    // document keeps the last text it could store, and saves and compiles
    // are refused until the character is gone.
    void SetText(const QString& text);
    // The first character the editor's text cannot store; none when all can.
    const std::optional<SScriptTextPosition>& UnstorableAt() const { return m_unstorableAt; }

    // Parses the file into a new record, which replaces the document's only
    // when the whole load succeeded: a refused file changes nothing.
    bool OnOpenDocument(const QString& path) override;
    // Writes the file atomically; on any failure the old file stays and the
    // document stays modified.
    bool OnSaveDocument(const QString& path) override;
    // Asks before closing (without a view it refuses), then leaves online
    // mode; false when the user cancels or the save asked for did not
    // happen, so no work is lost.
    bool SaveModified() override;
    // A window whose page polls a silent drive closes once the poll has
    // ended (the wait cursor shows meanwhile); the question comes then.
    bool CanCloseFrame(CUieView* view) override;

protected:
    // The document's flag, or the editor's changes since its save point.
    bool HasUnsavedWork() const override;
    QString SaveQuestion(const QString& name) const override;

private:
    // The page appends message `id` to its output pane; without a page the
    // message shows in a box.
    void ReportToPage(unsigned id) const;

    SScriptRecord m_record;
    SScriptApiList m_apiList;
    std::optional<SScriptTextPosition> m_unstorableAt;
};
