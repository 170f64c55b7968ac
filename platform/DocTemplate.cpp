#include "DocTemplate.h"

#include "Document.h"
#include "LanguagePack.h"

#include <QStringList>

CUieDocTemplate::CUieDocTemplate(int resourceId, DocumentFactory documentFactory, ViewFactory viewFactory)
    : m_resourceId(resourceId), m_documentFactory(std::move(documentFactory)),
      m_viewFactory(std::move(viewFactory)) {}

QString CUieDocTemplate::GetDocString(int index) const {
    const QStringList fields =
        platform::resString(static_cast<unsigned>(m_resourceId)).split(QLatin1Char('\n'));
    return index >= 0 && index < fields.size() ? fields.at(index) : QString();
}

std::unique_ptr<CUieDocument> CUieDocTemplate::CreateDocument() const {
    if (!m_documentFactory)
        return nullptr;
    auto document = m_documentFactory();
    if (document)
        document->SetDocTemplate(const_cast<CUieDocTemplate*>(this));
    return document;
}

QWidget* CUieDocTemplate::CreateView(CUieDocument& document, QWidget* parent) const {
    return m_viewFactory ? m_viewFactory(document, parent) : nullptr;
}
