// The view of the drive-monitor document: it hosts the monitor sheet at the
// sheet's own size, and its window fits the sheet.
#pragma once

#include "MonitorPages.h"
#include "PollWindowView.h"

class CDriveMonitorPropSheet;

class CMonitor2View : public CPollWindowView {
    Q_OBJECT
public:
    explicit CMonitor2View(CUieDocument& document, const MonitorPageFactory& makePages = CreateMonitorPages,
                           QWidget* parent = nullptr);
    ~CMonitor2View() override;

    CDriveMonitorPropSheet* Sheet() const { return m_sheet; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool CanClose(std::function<void()> closeAgain) override;

private:
    CDriveMonitorPropSheet* m_sheet;
};
