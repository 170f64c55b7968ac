// What the script page asks of the view that holds it: the document it
// edits, the document's title and modified state as the window shows them,
// and commands routed as the menu routes them. The page knows its view only
// through this.
#pragma once

#include <QString>

class CScriptEditDoc;

class CScriptPageHost {
public:
    virtual CScriptEditDoc* GetScriptDoc() const = 0;
    // The document's flag, or else the editor's changes since its save point.
    virtual bool IsScriptModified() const = 0;
    virtual QString GetDocTitle() const = 0;
    virtual void SetDocTitle(const QString& title) = 0;
    // The station of the connection the view's drive box shows.
    virtual int GetConnectionKNo() const = 0;
    // Runs command `id` as the menu does: the view, then the document.
    virtual void RouteCommand(int id) = 0;

protected:
    ~CScriptPageHost() = default;
};
