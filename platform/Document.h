// Base of every document kind: the data behind one or more views, with its
// file path, title and modified flag.
#pragma once

#include "CommandTarget.h"

#include <QObject>
#include <QString>

#include <vector>

class CUieDocTemplate;
class CUieView;

class CUieDocument : public QObject, public CUieCmdTarget {
    Q_OBJECT
public:
    CUieDocument() = default;
    ~CUieDocument() override;

    // A new document with no file; false when it cannot be built.
    virtual bool OnNewDocument() { return true; }
    // Loads the file into the document; false (after telling the user why)
    // when it cannot be read. The default reads nothing.
    [[nodiscard]] virtual bool OnOpenDocument(const QString& path);
    // Saves the document to the file; false (after telling the user why) when
    // it was not saved. The default cannot save.
    [[nodiscard]] virtual bool OnSaveDocument(const QString& path);

    // Saving and closing: one flow for every kind (DocumentSaveFlow.cpp);
    // a kind supplies only the steps below that it does its own way.

    // File Save: to the document's file without asking; Save As without one.
    // False when nothing was saved.
    bool SaveDocument();
    // File Save As: asks for the name proposing `proposedName` (the title
    // without its marker when empty) in the kind's folder, saves there, then
    // takes the name as the document's path and lists it as recent. A Save As
    // that is cancelled or fails leaves path, title, modified flag and the old
    // file as they were.
    bool SaveDocumentAs(const QString& proposedName = QString());
    // The Save As dialog of the document's kind (its filter and extension,
    // the kind's folder) proposing `proposedName`; the chosen path, empty
    // when cancelled or when a CSV name was not confirmed.
    QString PromptSaveAsFileName(const QString& proposedName) const;
    // The name Save As proposes: the title without its marker.
    QString ProposedSaveName() const;
    // The name the close question shows: the file name, or the title up to
    // its first blank.
    QString CloseName() const;
    // `text` up to its first blank (all of it without one).
    static QString UpToFirstBlank(const QString& text);

    // Asks what becomes of unsaved work before the document closes and does
    // it: false when the user cancels or a chosen write or save fails. A
    // document without unsaved work returns true without asking.
    [[nodiscard]] virtual bool SaveModified();
    // Whether the frame of `view` may close; the default asks SaveModified
    // when it is the document's last view.
    virtual bool CanCloseFrame(CUieView* view);

    const QString& GetPathName() const { return m_path; }
    // Sets the path and the title (the file name); with addToRecent the path
    // also goes to the recent-file list.
    virtual void SetPathName(const QString& path, bool addToRecent = true);
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    CUieDocTemplate* GetDocTemplate() const { return m_template; }
    void SetDocTemplate(CUieDocTemplate* docTemplate) { m_template = docTemplate; }

    // Saves under `path` (Save As when it is empty); on success the document
    // is unmodified and takes the path when `replace` or when it has none.
    // False when nothing was saved.
    bool DoSave(const QString& path, bool replace = true);

    // Closes every window of the document without asking (the caller asked).
    virtual void OnCloseDocument();
    bool IsClosing() const { return m_closing; }

    const std::vector<CUieView*>& GetViews() const { return m_views; }
    void AddView(CUieView* view);
    void RemoveView(CUieView* view);
    // Tells every view but `sender` that the document changed.
    void UpdateAllViews(CUieView* sender, long hint = 0, QObject* object = nullptr);

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(int id, class CUieCmdUI& ui) override;

    // What the person chose when asked before a close.
    struct CloseChoice {
        bool close = false; // false: the document stays open
        bool writeToDrive = false;
        bool saveToFile = false;
    };

protected:
    // The steps of the save flow a kind may do its own way.

    // Asked before any dialog of Save or Save As: false refuses the save,
    // the kind having told the person why.
    virtual bool CanSave() { return true; }
    // The folder Save As proposes; empty: the dialog's own.
    virtual QString SaveFolder() const { return {}; }
    // Brings what is being typed into the document before it is saved or
    // asked about.
    virtual void PrepareToSave() {}
    // Whether closing now would lose work; the default: the modified flag.
    virtual bool HasUnsavedWork() const { return IsModified(); }
    // Asks before a close with unsaved work; the default is a Yes/No/Cancel
    // question naming the document, Yes saving as File Save does.
    virtual CloseChoice AskBeforeClose();
    // The text of the default question for the document called `name`.
    virtual QString SaveQuestion(const QString& name) const;
    // Whether a save chosen at close asks for the name every time (Save As
    // proposing CloseName), not only when the document has no file.
    virtual bool SaveAtCloseAsksName() const { return false; }
    // The drive write chosen at close, before the save; false keeps the
    // document open. `alsoSaving`: a save to a file follows.
    virtual bool WriteToDriveBeforeClose(bool alsoSaving);

signals:
    void titleChanged(const QString& title);
    void modifiedChanged(bool modified);
    // A view came or went (window numbers change).
    void viewsChanged();
    // The last view went: the document's owner lets it go.
    void lastViewClosed(CUieDocument* document);
    // What the document asks of its views, which connect to these when they
    // join it, so the document needs nothing of the view's class: every view
    // but `from` shows the change; every view closes its window; the
    // document is going, its views let go of it.
    void viewsUpdate(CUieView* from, long hint, QObject* object);
    void viewFramesClose();
    void documentGoing();

private:
    QString m_path;
    QString m_title;
    bool m_modified = false;
    bool m_closing = false;
    CUieDocTemplate* m_template = nullptr;
    std::vector<CUieView*> m_views;
};
