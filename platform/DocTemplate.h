// A document kind: its resource id (whose string holds the kind's names), what
// the framework needs to know of the kind, the factories of its document and
// view, and the documents of the kind that are open. The template owns its
// documents.
#pragma once

#include "OpenRequest.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CUieDocument;
class CUieView;
class QWidget;

// A menu of the kind's own commands, which the menu bar shows while a
// document of the kind is active: the pack id of its caption and its command
// ids in order (kSeparator between groups). A kind without a caption id has
// no menu of its own.
struct CUieDocMenu {
    static constexpr int kSeparator = 0;
    QString captionId;
    std::vector<int> commands;
};

// What the framework does with a kind, declared where the kind is
// registered; the framework knows no kind by name.
struct CUieDocKind {
    QString extension;                  // ".FPD": the template answers to it
    unsigned filterId = 0;              // string of File Open's filter for this kind alone; 0: none
    QString exportExtension;            // ".CSV": Save As also offers it; such a save is an export
    unsigned exportFilterId = 0;        // filter string naming the export's type first
    bool opensFiles = false;            // its files are opened (File Open, drops, command line)
    bool readsModelKind = false;        // its files name the model kind a new set is built for
    bool singleDocument = false;        // one document at a time; its command brings it forward
    bool reloadsOnOpen = false;         // another file of the kind loads into that one document
    bool usesDrives = false;            // talks to drives: another window that wants them asks first
    bool blocksConnectionTable = false; // while one is open, the connection table stays unchanged
    bool followsConnection = false;     // works on the current connection: changing it asks first
    bool pausesConnectionCheck = false; // holds a drive: no connection check, no program close
    bool showsDriveAlarms = false;      // offered when the connection check sees a new alarm
    bool framesFitView = false;         // its window takes its view's own size
    int fileNewFunction = -1;           // place in File New's function list; -1: not offered
    QString fileNewIcon;
    int openCommand = 0; // the command that opens a new document (or brings the one forward)
    std::function<void()> beforeOpenCommand; // runs when the open command is given, before it opens
    CUieDocMenu menu;
};

class CUieDocTemplate {
public:
    // Makes the document for one open; it takes from the request what it
    // is built with.
    using DocumentFactory = std::function<std::unique_ptr<CUieDocument>(const OpenRequest& request)>;
    using ViewFactory = std::function<CUieView*(CUieDocument& document)>;

    // Indexes of the fields of the document string.
    enum DocStringIndex {
        windowTitle = 0,
        docName = 1, // name offered for a new document
        fileNewName = 2,
        filterName = 3,
        filterExt = 4,
        regFileTypeId = 5,
        regFileTypeName = 6,
    };

    using Kind = CUieDocKind;

    CUieDocTemplate(int resourceId, DocumentFactory documentFactory, ViewFactory viewFactory, Kind kind = {});
    ~CUieDocTemplate();
    CUieDocTemplate(const CUieDocTemplate&) = delete;
    CUieDocTemplate& operator=(const CUieDocTemplate&) = delete;

    int ResourceId() const { return m_resourceId; }
    const Kind& GetKind() const { return m_kind; }

    // Field `index` of the document string (string `ResourceId()` of the
    // language pack, fields separated by '\n'); empty when missing.
    QString GetDocString(int index) const;

    // Builds a document for `request` with its frame and view: from the file
    // at `path`, or a new one when `path` is empty. Null when the document
    // could not be built or the file not read (the document has told the user
    // why); nothing of it is left behind then.
    CUieDocument* OpenDocumentFile(const QString& path, const OpenRequest& request = {}, bool visible = true);

    // A further window on an open document.
    CUieView* CreateNewFrame(CUieDocument& document);

    const std::vector<CUieDocument*>& GetDocuments() const { return m_documents; }
    bool HasDocument() const { return !m_documents.empty(); }

    // Closes every document of the kind without asking.
    void CloseAllDocuments();

private:
    void Adopt(CUieDocument* document);
    void Release(CUieDocument* document);

    int m_resourceId;
    Kind m_kind;
    DocumentFactory m_documentFactory;
    ViewFactory m_viewFactory;
    std::vector<CUieDocument*> m_documents;
    int m_untitledCount = 0;
};
