#include "Monitor2View.h"

#include "DriveMonitorPropSheet.h"

namespace {
constexpr int kPollPeriodMs = 300;
} // namespace

CMonitor2View::CMonitor2View(CUieDocument& document, const MonitorPageFactory& makePages, QWidget* parent)
    : CPollWindowView(document, parent) {
    m_sheet = new CDriveMonitorPropSheet(this, makePages);
    m_sheet->CreateMonitor(kPollPeriodMs);
    Host(m_sheet);
    // The close button closes the window the sheet is in, once the click is done.
    connect(m_sheet, &CDriveMonitorPropSheet::closeRequested, this, &CMonitor2View::CloseWindowLater);
}

CMonitor2View::~CMonitor2View() = default;

QSize CMonitor2View::sizeHint() const {
    return m_sheet->size();
}

QSize CMonitor2View::minimumSizeHint() const {
    return m_sheet->size();
}

bool CMonitor2View::CanClose(std::function<void()> closeAgain) {
    return m_sheet->CanClose(std::move(closeAgain));
}
