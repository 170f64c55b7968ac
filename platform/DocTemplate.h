// A document kind: its resource id (whose string holds the kind's names and
// file extension), and the factories of its document and view.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CUieDocument;
class QWidget;

class CUieDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CUieDocument>()>;
    using ViewFactory = std::function<QWidget*(CUieDocument& document, QWidget* parent)>;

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

    int ResourceId() const { return m_resourceId; }

    // Field `index` of the document string (string `ResourceId()` of the
    // language pack, fields separated by '\n'); empty when missing.
    QString GetDocString(int index) const;

    std::unique_ptr<CUieDocument> CreateDocument() const;
    QWidget* CreateView(CUieDocument& document, QWidget* parent) const;

private:
    int m_resourceId;
    DocumentFactory m_documentFactory;
    ViewFactory m_viewFactory;
};
