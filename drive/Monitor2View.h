// The view of the drive-monitor document: it hosts the monitor sheet at the
// sheet's own size, and its window fits the sheet.
#pragma once

#include "MonitorPages.h"
#include "View.h"

class CDriveMonitorPropSheet;

class CMonitor2View : public CUieView {
    Q_OBJECT
public:
    explicit CMonitor2View(CUieDocument& document, const MonitorPageFactory& makePages = CreateMonitorPages,
                           QWidget* parent = nullptr);
    ~CMonitor2View() override;

    CDriveMonitorPropSheet* Sheet() const { return m_sheet; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Nothing of the monitor is saved or printed: 57603-57607 and 57609 off.
    bool OnUpdateCmdUI(int id, CUieCmdUI& ui) override;

protected:
    bool event(QEvent* event) override;

private:
    CDriveMonitorPropSheet* m_sheet;
};
