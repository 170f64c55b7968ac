/*
 * Holds a drive tab and a file tab that work on one shared result window. The page keeps that
 * window in a guarded pointer: the file tab reaches it through a callback, while the page's own
 * calls pass it to the prmcompare helpers with the kind and the view. Leaving the page depends on
 * both tabs accepting their data.
 */
#include "UieCmpPage.h"
#include "ui_D10149.h"

#include "LanguagePack.h"
#include "OkCancelPage.h"
#include "PrmCompDlg.h"
#include "TovrelApp.h"
#include "UieCmpExecDlg.h"
#include "UieFileCmpPage.h"
#include "WaitCursor.h"

#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>

namespace {
constexpr unsigned kFileTabId = 19004;
constexpr unsigned kDriveTabId = 19005;
constexpr unsigned kDriveTabTarget2Id = 19010;
constexpr unsigned kDriveTextTarget2Id = 19012;
constexpr unsigned kDriveTextId = 19013;
} // namespace

CUieCmpPage::CUieCmpPage(int kind, CPrmCompareHost* view, QWidget* parent)
    : CUieScalablePage(kTemplateId, 0, parent), m_ui(std::make_unique<Ui::D10149>()), m_nKind(kind),
      m_pView(view) {
    CUieWaitCursor wait;
    SetupTemplate(*m_ui);
    const bool target2 = theApp.GetConnectTarget() == 2;
    m_pDriveTab = new COkCancelPage(target2 ? kDriveTabTarget2Id : kDriveTabId,
                                    target2 ? kDriveTextTarget2Id : kDriveTextId);
    m_pDriveTab->SetCommandId(kDriveCommand);
    m_pFileTab = new CUieFileCmpPage(QString(), kind);
    m_pFileTab->SetView(view);
    // Hands out the member itself and not a copy, so a window stored through the file tab is seen
    // by the page too.
    m_pFileTab->SetResultWindowSlot([this]() -> QPointer<CUieCmpExecDlg>& { return m_pResultWindow; });
    m_ui->c11004->addTab(m_pDriveTab, platform::resString(m_pDriveTab->GetCaptionId()));
    m_ui->c11004->addTab(m_pFileTab, platform::resString(kFileTabId));
    m_ui->c11004->setCurrentIndex(0);
    m_ui->c11004->tabBar()->installEventFilter(this);
}

CUieCmpPage::~CUieCmpPage() {
    // The pointer reads null once the window is destroyed, and deleting null does nothing.
    delete m_pResultWindow.data();
}

QTabWidget* CUieCmpPage::Tabs() const {
    return m_ui->c11004;
}

CUieCmpExecDlg* CUieCmpPage::GetResultWindow() {
    return prmcompare::ResultWindow(m_pResultWindow, m_nKind, m_pView);
}

void CUieCmpPage::CompareWithDrive() {
    prmcompare::CompareWithDrive(m_pResultWindow, m_nKind, m_pView);
}

bool CUieCmpPage::OnKillActive() {
    // The file tab is not asked when the drive tab already refuses.
    return m_pDriveTab->UpdateData(true) && m_pFileTab->UpdateData(true);
}

void CUieCmpPage::RepositionControls() {
    MoveControlWnd(m_ui->c11004, scalable::kStretchRight | scalable::kStretchBottom);
}

bool CUieCmpPage::eventFilter(QObject* watched, QEvent* event) {
    // Down on the tab bar moves the focus into the shown page. The key is consumed even when there
    // is no current page.
    if (watched == m_ui->c11004->tabBar() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        if (QWidget* page = m_ui->c11004->currentWidget())
            page->setFocus();
        return true;
    }
    return CUieScalablePage::eventFilter(watched, event);
}
