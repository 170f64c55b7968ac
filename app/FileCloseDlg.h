// The question a document asks before it closes with unsaved work: one check
// box to write the data to the drive, one to save it to a file. OK does what
// is checked, "close without saving" clears both (after a second question
// when [FileSerive] ReconfirmSave is set), Cancel keeps the document open.
// The document carries out the chosen actions itself.
#pragma once

#include "Document.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class D10276;
}

class CUieFileCloseDlg : public QDialog {
    Q_OBJECT
public:
    explicit CUieFileCloseDlg(QWidget* parent = nullptr);
    ~CUieFileCloseDlg() override;

    void SetDocumentName(const QString& name) { m_name = name; }
    void SetSaveToFile(bool save) { m_saveToFile = save; }
    void SetWriteToDrive(bool write) { m_writeToDrive = write; }
    bool GetSaveToFile() const { return m_saveToFile; }
    bool GetWriteToDrive() const { return m_writeToDrive; }

    // Shows the dialog: Accepted means act on the two flags (both false:
    // close without saving), Rejected means keep the document open.
    int DoModal();
    // The question before a close of the document called `name`, its two
    // boxes preset as given, asked over the window in front.
    static CUieDocument::CloseChoice Ask(const QString& name, bool writeToDrive, bool saveToFile);

    void accept() override;

private:
    void OnInitDialog();
    void OnCloseWithoutSaving();

    std::unique_ptr<Ui::D10276> m_ui;
    bool m_saveToFile = false;
    bool m_writeToDrive = false;
    QString m_name;
};
