/*
 * Lets the user pick the drive or a parameter file as the other side of a compare, then starts it
 * in a result window. Accepting the dialog only records the choice; nothing is compared until
 * CompareWithDrive or CompareWithFile is called. Both forward to functions in prmcompare that keep
 * no state of their own: they work on the caller's window pointer and view, and get the window
 * from ResultWindow before handing it the view's set.
 */
#include "PrmCompDlg.h"
#include "ui_D474.h"

#include "DocTemplate.h"
#include "FileDialog.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ParaSet.h"
#include "PrmCompareHost.h"
#include "PrmDataSet.h"
#include "ResultCodes.h"
#include "TargetStation.h"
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
constexpr unsigned kParamDocStringId = 10130;

// Parameter files only, named as the pack names them for opening a set.
QString ParameterFileFilter() {
    const QString name =
        platform::resString(kParamDocStringId).split(QLatin1Char('\n')).value(CUieDocTemplate::filterName);
    return name + QStringLiteral("|*.FPD||");
}

} // namespace

bool IsParameterFileName(const QString& path) {
    // suffix() takes only what follows the last dot, so "a.b.fpd" passes and "a.fpd.bak" does not.
    return QFileInfo(path).suffix().compare(QLatin1String("FPD"), Qt::CaseInsensitive) == 0;
}

CPrmCompDlg::CPrmCompDlg(int kind, CPrmCompareHost* view, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::D474>()), m_nKind(kind), m_pView(view) {
    m_ui->setupUi(this);
    // Set before the handlers are connected, so none of them runs for it and the browse button has
    // to be disabled by hand.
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
    // Keeps m_strPath in step with each edit, so GetPath and CompareWithFile see a typed path as
    // well as a browsed one.
    connect(m_ui->c2820, &QLineEdit::textChanged, this, [this](const QString& text) { m_strPath = text; });
    connect(m_ui->c2377, &QPushButton::clicked, this, &CPrmCompDlg::OnBrowse);
}

CPrmCompDlg::~CPrmCompDlg() = default;

void CPrmCompDlg::OnBrowse() {
    const QString path = prmcompare::BrowseParameterFile(this, ParameterFileFilter());
    if (path.isEmpty())
        return;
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

namespace prmcompare {

QString BrowseParameterFile(QWidget* owner, const QString& filter) {
    std::string folder;
    theApp.GetDataFolder(folder);
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Open;
    request.folder = QString::fromStdString(folder);
    request.fileName = QStringLiteral("*.fpd");
    request.defaultSuffix = QStringLiteral("FPD");
    request.filter = filter;
    const QString path = platform::showFileDialog(owner, request);
    if (path.isEmpty())
        return {};
    if (!IsParameterFileName(path)) {
        ShowInfoMessage(kNotParameterFileId);
        return {};
    }
    return path;
}

CUieCmpExecDlg* ResultWindow(QPointer<CUieCmpExecDlg>& window, int kind, CPrmCompareHost* view) {
    // The QPointer turns null when the window is destroyed, so the next call builds a new one.
    // While the window lives it is returned as it is, and kind and view are not looked at.
    if (window)
        return window;
    if (kind != 0 && kind != 1)
        return nullptr;
    QWidget* parent = view ? view->CompareOwnerWindow() : nullptr;
    try {
        window = new CUieCmpExecDlg(kind, view, parent);
    } catch (const std::bad_alloc&) {
        return nullptr; // the caller says there is no window
    }
    window->hide();
    return window;
}

void CompareWithDrive(QPointer<CUieCmpExecDlg>& window, int kind, CPrmCompareHost* view) {
    (void)QueryTargetStation(0);
    // A missing view counts as no selected entry, so view is never null past the next test.
    const int target = view ? view->GetConnectionEntry() : -1;
    if (target < 0)
        return;
    if (!ResultWindow(window, kind, view)) {
        ShowInfoMessage(kNoWindowId);
        return;
    }
    if (CPrmDataSet* set = view->GetDataSet())
        window->StartCompare(set, QString(), target);
}

bool CompareWithFile(const QString& path, QPointer<CUieCmpExecDlg>& window, int kind, CPrmCompareHost* view) {
    if (!QFileInfo(path).isFile()) {
        ShowMessageText(platform::resString(kNoFileId), QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    int type = 0;
    // Starts negative so that a call which succeeds without setting the kind still counts as a
    // failed read.
    int fileKind = -1;
    char text[260] = {};
    const QByteArray bytes = QFile::encodeName(path);
    if (getParaFileInfo(bytes.constData(), &type, &fileKind, text, nullptr) != cindral::kOk || fileKind < 0) {
        // A file whose kind cannot be read is one that does not load.
        ShowInfoMessage(kFileFailedId);
        return true;
    }
    CPrmDataSet* set = view ? view->GetDataSet() : nullptr;
    // A file of another kind is compared only after the user agrees; without a set there is
    // nothing to ask about.
    if (set && set->Record()->setKind != fileKind &&
        ShowMessageText(platform::resString(kOtherKindId), QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Question) != QMessageBox::Ok)
        return true;
    if (!ResultWindow(window, kind, view)) {
        ShowInfoMessage(kNoWindowId);
        return true;
    }
    if (!set)
        return true;
    // The record gets the file name before StartCompare receives the set; the field's size bounds
    // the copy.
    cindral::CopyToBuffer(bytes.toStdString(), set->Record()->secondName, sizeof set->Record()->secondName);
    window->StartCompare(set, path, 0);
    return true;
}

} // namespace prmcompare

// This and the two methods below pass the same m_pResultWindow, so the dialog reuses one window
// for drive and file compares while that window exists.
CUieCmpExecDlg* CPrmCompDlg::GetResultWindow() {
    return prmcompare::ResultWindow(m_pResultWindow, m_nKind, m_pView);
}

void CPrmCompDlg::CompareWithDrive() {
    prmcompare::CompareWithDrive(m_pResultWindow, m_nKind, m_pView);
}

void CPrmCompDlg::CompareWithFile() {
    prmcompare::CompareWithFile(m_strPath, m_pResultWindow, m_nKind, m_pView);
}
