/*
 * Runs a dialog that ends with OK only once the chosen path could be opened for reading and
 * writing. The path itself is kept in the CCsvFileSave base, which the browse button and OK both
 * update through SetPath.
 */
#include "CsvFileManager.h"
#include "ui_D413.h"

#include "FileDialog.h"
#include "LanguagePack.h"
#include "TovrelApp.h"

#include <QPushButton>

namespace {
constexpr unsigned kCsvFilterId = 10818;
} // namespace

CCsvFileManager::CCsvFileManager(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D413>()) {
    m_ui->setupUi(this);
    std::string folder;
    SetFolder(QString::fromStdString(theApp.GetDataFolder(folder)));
    connect(m_ui->c2664, &QPushButton::clicked, this, &CCsvFileManager::OnBrowse);
    connect(m_ui->c1, &QPushButton::clicked, this, &CCsvFileManager::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &CCsvFileManager::reject);
}

CCsvFileManager::~CCsvFileManager() = default;

void CCsvFileManager::OnInitDialog() {
    m_ui->c2663->setText(GetFullPath());
}

int CCsvFileManager::DoModal() {
    OnInitDialog();
    return exec();
}

void CCsvFileManager::OnBrowse() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Open;
    request.defaultSuffix = QStringLiteral("CSV");
    request.fileName = GetFileName();
    request.folder = GetFolder();
    request.filter = platform::resString(kCsvFilterId);
    request.createPrompt = true;
    const QString chosen = platform::showFileDialog(this, request);
    // A cancelled choice leaves both the edit and the stored path as they were.
    if (chosen.isEmpty())
        return;
    m_ui->c2663->setText(chosen);
    SetPath(chosen);
}

void CCsvFileManager::accept() {
    const QString path = m_ui->c2663->text();
    // Open has already shown the reason, so the user can correct the text at once.
    if (!Open(path))
        return;
    SetPath(path);
    // The open was only a test; a file it created stays on disk.
    Close();
    QDialog::accept();
}
