#include "Document.h"

#include <QFileInfo>

bool CUieDocument::OnOpenDocument(const QString& path) {
    return QFileInfo(path).isReadable();
}

void CUieDocument::SetPathName(const QString& path) {
    m_path = path;
    SetTitle(QFileInfo(path).fileName());
}

void CUieDocument::SetTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(m_title);
}

void CUieDocument::SetModifiedFlag(bool modified) {
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(m_modified);
}
