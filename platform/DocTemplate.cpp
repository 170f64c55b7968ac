/*
 * Builds, tracks and releases the open documents of one kind. Opening runs in a fixed order:
 * document, view, frame, load, then Adopt, so a document joins m_documents only once it has
 * loaded. From then on its lastViewClosed signal leads to Release, which drops it from the list
 * and deletes it later.
 */
#include "DocTemplate.h"

#include "DocHooks.h"
#include "Document.h"
#include "LanguagePack.h"
#include "View.h"

#include <QScopeGuard>
#include <QStringList>

#include <algorithm>

CUieDocTemplate::CUieDocTemplate(int resourceId, DocumentFactory documentFactory, ViewFactory viewFactory,
                                 Kind kind)
    : m_resourceId(resourceId), m_kind(std::move(kind)), m_documentFactory(std::move(documentFactory)),
      m_viewFactory(std::move(viewFactory)) {}

CUieDocTemplate::~CUieDocTemplate() {
    const auto documents = m_documents;
    for (CUieDocument* document : documents) {
        // With its signals cut, the document cannot call Release while it is being deleted here.
        QObject::disconnect(document, nullptr, nullptr, nullptr);
        delete document;
    }
}

QString CUieDocTemplate::GetDocString(int index) const {
    // For a string "A\nB", index 1 gives "B" and index 2 gives an empty text.
    const QStringList fields =
        platform::resString(static_cast<unsigned>(m_resourceId)).split(QLatin1Char('\n'));
    return index >= 0 && index < fields.size() ? fields.at(index) : QString();
}

CUieDocument* CUieDocTemplate::OpenDocumentFile(const QString& path, const OpenRequest& request,
                                                bool visible) {
    if (!m_documentFactory || !m_viewFactory || !platform::docHooks().createFrame)
        return nullptr;
    std::unique_ptr<CUieDocument> document = m_documentFactory(request);
    if (!document)
        return nullptr;
    // Set before the load, so that loading code can already ask for its kind.
    document->SetDocTemplate(this);

    // The frame and view exist before the document loads, so that a load
    // may already update its views.
    CUieView* view = m_viewFactory(*document);
    if (!view)
        return nullptr;
    QWidget* frame = platform::docHooks().createFrame(*view);
    if (!frame) {
        delete view;
        return nullptr;
    }

    // A load that fails or throws takes the frame and view with it; the
    // document must not outlive neither.
    auto discard = qScopeGuard([&document, frame] {
        QObject::disconnect(document.get(), nullptr, nullptr, nullptr);
        delete frame;
    });
    bool loaded = false;
    if (path.isEmpty()) {
        // The numbered default title comes first: a kind that names its new
        // documents otherwise does so in OnNewDocument.
        document->SetTitle(GetDocString(docName) + QString::number(++m_untitledCount));
        // The counter has already moved on, so a failed attempt uses up its number: after a failed
        // "Name1" the next is "Name2".
        loaded = document->OnNewDocument();
    } else {
        // The path is set only after a successful load, which keeps unreadable files off the
        // recent list.
        loaded = document->OnOpenDocument(path);
        if (loaded)
            document->SetPathName(path, true);
    }
    if (!loaded)
        return nullptr;
    discard.dismiss();

    CUieDocument* adopted = document.release();
    Adopt(adopted);
    // Comes after the load, so the view's first update finds the data in place.
    view->OnInitialUpdate();
    if (visible)
        frame->show();
    return adopted;
}

CUieView* CUieDocTemplate::CreateNewFrame(CUieDocument& document) {
    if (!m_viewFactory || !platform::docHooks().createFrame)
        return nullptr;
    CUieView* view = m_viewFactory(document);
    if (!view)
        return nullptr;
    QWidget* frame = platform::docHooks().createFrame(*view);
    if (!frame) {
        delete view;
        return nullptr;
    }
    // The document is already loaded and owned, so there is no Adopt here.
    view->OnInitialUpdate();
    frame->show();
    return view;
}

void CUieDocTemplate::CloseAllDocuments() {
    // Closing a document can call Release, which erases from m_documents, so the loop walks a
    // copy.
    const auto documents = m_documents;
    for (CUieDocument* document : documents)
        document->OnCloseDocument();
}

void CUieDocTemplate::Adopt(CUieDocument* document) {
    m_documents.push_back(document);
    QObject::connect(document, &CUieDocument::lastViewClosed,
                     [this](CUieDocument* closed) { Release(closed); });
}

void CUieDocTemplate::Release(CUieDocument* document) {
    const auto it = std::find(m_documents.begin(), m_documents.end(), document);
    if (it == m_documents.end())
        return;
    m_documents.erase(it);
    // This runs inside the document's own signal, so deletion waits for the event loop.
    QObject::disconnect(document, nullptr, nullptr, nullptr);
    document->deleteLater();
}
