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

    // Asks whether unsaved changes are to be saved; false when the user
    // cancels or the save fails. A document without changes returns true.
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

    // Saves under the path (a Save As prompt when empty or `replace`), then
    // takes the new path; false when nothing was saved.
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
