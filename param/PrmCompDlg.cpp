#include "PrmCompDlg.h"
#include "ui_D474.h"

#include "FileDialog.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ParaSet.h"
#include "PrmDataSet.h"
#include "PrmEditView.h"
#include "PrmTargetStation.h"
#include "ResultCodes.h"
#include "TextUtil.h"
#include "TovrelApp.h"
#include "UieCmpExecDlg.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace {

constexpr unsigned kNoSourceId = 14186;
constexpr unsigned kNotParameterFileId = 14188;
constexpr unsigned kNoFileId = 14189;
constexpr unsigned kFileFailedId = 15387;
constexpr unsigned kNoWindowId = 15394;
constexpr unsigned kOtherKindId = 43336;

} // namespace

bool IsParameterFileName(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("FPD"), Qt::CaseInsensitive) == 0;
}

CPrmCompDlg::CPrmCompDlg(int kind, CPrmEditView* view, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::D474>()), m_nKind(kind), m_pView(view) {
    m_ui->setupUi(this);
    m_ui->c2631->setChecked(true);
    m_ui->c2377->setEnabled(false);
    connect(m_ui->c2631, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_ui->c2377->setEnabled(false);
    });
    connect(m_ui->c2632, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_ui->c2377->setEnabled(true);
    });
    connect(m_ui->c2820, &QLineEdit::textChanged, this, [this](const QString& text) { m_strPath = text; });
    connect(m_ui->c2377, &QPushButton::clicked, this, &CPrmCompDlg::OnBrowse);
}

CPrmCompDlg::~CPrmCompDlg() = default;

void CPrmCompDlg::OnBrowse() {
    std::string folder;
    theApp.GetDataFolder(folder);
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Open;
    request.folder = QString::fromStdString(folder);
    request.fileName = QStringLiteral("*.fpd");
    request.defaultSuffix = QStringLiteral("FPD");
    // The same filter in every language.
    request.filter = QStringLiteral("功能参数文件(*.FPD)|*.FPD||");
    const QString path = platform::showFileDialog(this, request);
    if (path.isEmpty())
        return;
    if (!IsParameterFileName(path)) {
        ShowInfoMessage(kNotParameterFileId);
        return;
    }
    m_ui->c2820->setText(path);
    m_strPath = path;
}

void CPrmCompDlg::accept() {
    if (!m_ui->c2631->isChecked() && !m_ui->c2632->isChecked()) {
        ShowInfoMessage(kNoSourceId);
        QDialog::reject();
        return;
    }
    m_nSource = m_ui->c2631->isChecked() ? kSourceDrive : kSourceFile;
    QDialog::accept();
}

CUieCmpExecDlg* CPrmCompDlg::GetResultWindow() {
    if (m_pResultWindow)
        return m_pResultWindow;
    if (m_nKind != 0 && m_nKind != 1)
        return nullptr;
    QWidget* parent = m_pView ? (m_pView->Frame() ? m_pView->Frame() : m_pView->window()) : nullptr;
    try {
        m_pResultWindow = new CUieCmpExecDlg(m_nKind, m_pView, parent);
    } catch (const std::bad_alloc&) {
        return nullptr; // the caller says there is no window
    }
    m_pResultWindow->hide();
    return m_pResultWindow;
}

void CPrmCompDlg::CompareWithDrive() {
    (void)QueryTargetStation(0);
    const int target = m_pView ? m_pView->GetConnectionEntry() : -1;
    if (target < 0)
        return;
    CUieCmpExecDlg* window = GetResultWindow();
    if (!window) {
        ShowInfoMessage(kNoWindowId);
        return;
    }
    if (CPrmDataSet* set = m_pView->GetDataSet())
        window->StartCompare(set, QString(), target);
}

void CPrmCompDlg::CompareWithFile() {
    if (!QFileInfo(m_strPath).isFile()) {
        ShowMessageText(platform::resString(kNoFileId), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    int type = 0;
    int fileKind = -1;
    char text[260] = {};
    const QByteArray path = QFile::encodeName(m_strPath);
    if (getParaFileInfo(path.constData(), &type, &fileKind, text, nullptr) != cindral::kOk || fileKind < 0) {
        // A file whose kind cannot be read is one that does not load.
        ShowInfoMessage(kFileFailedId);
        return;
    }
    CPrmDataSet* set = m_pView ? m_pView->GetDataSet() : nullptr;
    if (set && set->Record()->setKind != fileKind &&
        ShowMessageText(platform::resString(kOtherKindId), QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Question) != QMessageBox::Ok)
        return;
    CUieCmpExecDlg* window = GetResultWindow();
    if (!window) {
        ShowInfoMessage(kNoWindowId);
        return;
    }
    if (!set)
        return;
    cindral::CopyToBuffer(path.toStdString(), set->Record()->secondName, sizeof set->Record()->secondName);
    window->StartCompare(set, m_strPath, 0);
}
