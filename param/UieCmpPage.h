// A page that offers the two compare sources as tabs: the drive tab posts
// the drive compare command, the file tab compares with a parameter file in
// the page's own result window. No window of the program shows it yet.
#pragma once

#include "ScalablePage.h"

#include <QPointer>

#include <memory>

class COkCancelPage;
class CPrmCompareHost;
class CUieCmpExecDlg;
class CUieFileCmpPage;
class QTabWidget;

namespace Ui {
class D10149;
}

class CUieCmpPage : public CUieScalablePage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 10149;
    static constexpr int kDriveCommand = 18827;

    CUieCmpPage(int kind, CPrmCompareHost* view, QWidget* parent = nullptr);
    ~CUieCmpPage() override;

    QTabWidget* Tabs() const;
    COkCancelPage* DriveTab() const { return m_pDriveTab; }
    CUieFileCmpPage* FileTab() const { return m_pFileTab; }
    CUieCmpExecDlg* GetResultWindow();
    void CompareWithDrive();
    // Whether the page may be left: both tabs' data valid.
    bool OnKillActive();

protected:
    void RepositionControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::D10149> m_ui;
    int m_nKind = 0;
    QPointer<CUieCmpExecDlg> m_pResultWindow; // null again once the document's window took it along
    CUieFileCmpPage* m_pFileTab = nullptr;
    COkCancelPage* m_pDriveTab = nullptr;
    CPrmCompareHost* m_pView = nullptr;
};
