// The dialog that picks the CSV file a caller will write: the path in an
// edit box, a browse button, and OK that opens (and creates) the file. It
// starts in the data folder.
#pragma once

#include "CsvFileSave.h"

#include <QDialog>

#include <memory>

namespace Ui {
class D413;
}

class CCsvFileManager : public QDialog, public CCsvFileSave {
    Q_OBJECT
public:
    explicit CCsvFileManager(QWidget* parent = nullptr);
    ~CCsvFileManager() override;

    // Shows the full path in the edit box and runs the dialog.
    int DoModal();

    // Opens the path in the edit box; on success keeps it as the path,
    // closes the file and ends the dialog, else stays open.
    void accept() override;

private:
    void OnInitDialog();
    void OnBrowse();

    std::unique_ptr<Ui::D413> m_ui;
};
