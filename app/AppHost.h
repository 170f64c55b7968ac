// What the main window and the dialogs it opens ask of the application: the
// registered document kinds, opening a file as its kind, the servo types
// File New offers, the connection target of the command line, and the main
// window's connection check. They reach the application only through this,
// so none of them depends on the application that makes them.
#pragma once

#include "DocTemplate.h"
#include "OpenRequest.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CConnectionCheck;
class CUieDocument;

class CAppHost {
public:
    // Document kinds, in the order they were added.
    virtual const std::vector<std::unique_ptr<CUieDocTemplate>>& GetDocTemplates() const = 0;
    // The first kind, in the order added, that `test` accepts; null when none does.
    virtual CUieDocTemplate* FindTemplate(const std::function<bool(const CUieDocTemplate&)>& test) const = 0;
    virtual CUieDocTemplate* FindTemplateByExt(const QString& extension) const = 0;
    // The kind that opens the file at `path` by its extension; null when no kind claims it.
    virtual CUieDocTemplate* FindTemplateForFile(const QString& path) const = 0;
    // True when a document other than `except` is open whose kind has `trait`.
    virtual bool IsDocumentOpen(bool CUieDocTemplate::Kind::*trait,
                                const CUieDocument* except = nullptr) const = 0;
    // Opens a file as a document of its kind; null when nothing opened.
    virtual CUieDocument* OpenDocumentFile(const QString& path, bool* userTold = nullptr) = 0;
    // Opens a file the user chose: when it does not open, one box names it.
    virtual CUieDocument* OpenChosenFile(const QString& path) = 0;
    virtual int GetNumOfServo() const = 0;
    // 1 with the name and enable flag of servo type `index`; 0 outside 0 .. count-1.
    virtual int GetServoType(int index, std::string* name, int* enabled) const = 0;
    virtual int GetConnectTarget() const = 0;
    // The main window's connection check; null while there is no main window.
    virtual CConnectionCheck* MainConnectionCheck() const = 0;
    // The request of an open asked for now: from `station` (-1: offline)
    // with `request`, for the file kind as it stands.
    virtual OpenRequest MakeOpenRequest(int station = -1, NewDocRequest request = {}) const = 0;

protected:
    // Virtual: the application that implements this has no other virtual base.
    virtual ~CAppHost() = default;
};

// The application, set while it exists (it sets itself).
CAppHost& AppHost();
void SetAppHost(CAppHost* host);
