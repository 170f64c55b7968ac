// A document kind: its resource id (whose string holds the kind's names and
// file extension), the factories of its document and view, and the documents
// of the kind that are open. The template owns its documents.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CUieDocument;
class CUieView;
class QWidget;

class CUieDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CUieDocument>()>;
    using ViewFactory = std::function<CUieView*(CUieDocument& document)>;

    // Indexes of the fields of the document string.
    enum DocStringIndex {
        windowTitle = 0,
        docName = 1, // name offered for a new document
        fileNewName = 2,
        filterName = 3,
        filterExt = 4, // e.g. ".FPD"
        regFileTypeId = 5,
        regFileTypeName = 6,
    };

    CUieDocTemplate(int resourceId, DocumentFactory documentFactory, ViewFactory viewFactory);
    ~CUieDocTemplate();
    CUieDocTemplate(const CUieDocTemplate&) = delete;
    CUieDocTemplate& operator=(const CUieDocTemplate&) = delete;

    int ResourceId() const { return m_resourceId; }

    // Field `index` of the document string (string `ResourceId()` of the
    // language pack, fields separated by '\n'); empty when missing.
    QString GetDocString(int index) const;

    // Builds a document with its frame and view: from the file at `path`, or a
    // new one when `path` is empty. Null when the document could not be built
    // or the file not read (the document has told the user why); nothing of it
    // is left behind then.
    CUieDocument* OpenDocumentFile(const QString& path, bool visible = true);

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
    DocumentFactory m_documentFactory;
    ViewFactory m_viewFactory;
    std::vector<CUieDocument*> m_documents;
    int m_untitledCount = 0;
};
