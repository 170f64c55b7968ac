// Base of every document kind: the data behind one or more views, with its
// file path, title and modified flag.
#pragma once

#include <QObject>
#include <QString>

class CUieDocTemplate;

class CUieDocument : public QObject {
    Q_OBJECT
public:
    CUieDocument() = default;
    ~CUieDocument() override = default;

    // A new document with no file; false when it cannot be built.
    virtual bool OnNewDocument() { return true; }
    // Loads the file; false when it cannot be read.
    virtual bool OnOpenDocument(const QString& path);

    const QString& GetPathName() const { return m_path; }
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    CUieDocTemplate* GetDocTemplate() const { return m_template; }
    void SetDocTemplate(CUieDocTemplate* docTemplate) { m_template = docTemplate; }

signals:
    void titleChanged(const QString& title);
    void modifiedChanged(bool modified);

private:
    QString m_path;
    QString m_title;
    bool m_modified = false;
    CUieDocTemplate* m_template = nullptr;
};
