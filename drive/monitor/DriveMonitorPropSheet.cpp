#include "DriveMonitorPropSheet.h"

#include "ConnectedSetData.h"
#include "ConnectionCombo.h"
#include "DMInterfacePropertyPage.h"
#include "LanguagePack.h"
#include "MonitorPages.h"
#include "PollCycle.h"
#include "TabPagesKeyboard.h"
#include "WaitCursor.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <utility>

namespace {
constexpr unsigned kCaptionId = 12292;
constexpr unsigned kCloseTextId = 12304;
constexpr unsigned kFontFaceId = 14468;
constexpr unsigned kComboLabelId = 15488;
constexpr unsigned kResultShownId = 14422;
constexpr unsigned kResultNoDriveId = 14420;
constexpr unsigned kResultNotReadId = 14421;
constexpr int kFontPoints = 9;
constexpr int kConnectionEntries = 32;

// The band under the tabs: 30 pixels, its controls 20 high and 10 above the
// bottom edge; the tabs sit 8 pixels in from the sheet's edges.
constexpr int kMargin = 8;
constexpr int kBandHeight = 30;
constexpr int kBandControlHeight = 20;
constexpr int kCloseWidth = 120;
constexpr int kStatusWidth = 192;
constexpr int kComboWidth = 130;
constexpr int kComboGap = 10;
} // namespace

CDriveMonitorPropSheet::CDriveMonitorPropSheet(QWidget* parent, const MonitorPageFactory& makePages)
    : QWidget(parent), m_connections(std::make_unique<CConnectedSetData>()) {
    setObjectName(QStringLiteral("CDriveMonitorPropSheet"));
    setWindowTitle(platform::resString(kCaptionId));
    QFont face(platform::resString(kFontFaceId));
    face.setPointSize(kFontPoints);
    setFont(face);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_pages = makePages(this);
    for (CDMInterfacePropertyPage* page : m_pages)
        m_tabs->addTab(page, page->windowTitle());
    m_tabs->setCurrentIndex(kIoPage);
    (void)m_connections->readData();
    m_poll = new CUiePollCycle([this] { return PreparePoll(); }, this);
    connect(m_poll, &CUiePollCycle::PollApplied, this, [this] {
        if (std::exchange(m_pollNowPending, false))
            m_poll->PollNow();
    });
}

CDriveMonitorPropSheet::~CDriveMonitorPropSheet() {
    // No worker outlives the pages it reads for.
    m_poll->Stop();
}

void CDriveMonitorPropSheet::CreateMonitor(int periodMs) {
    CUieWaitCursor wait;
    if (!m_built) {
        m_built = true;
        AddBand();
        m_stations = new CUieConnectionCombo(m_combo, *m_connections,
                                             CUieConnectionCombo::ZeroCurrent::TakeLast, m_poll, this);
        m_stations->Fill();
        for (CDMInterfacePropertyPage* page : m_pages)
            page->OnInitDialog();
        connect(m_tabs, &QTabWidget::currentChanged, this, &CDriveMonitorPropSheet::OnTabChanged);
    }
    show();
    m_poll->SetPeriod(periodMs);
    m_poll->Start(0);
}

void CDriveMonitorPropSheet::AddBand() {
    // The tabs take the largest page as it was laid out.
    QSize pageSize;
    for (CDMInterfacePropertyPage* page : m_pages)
        pageSize = pageSize.expandedTo(page->size());
    for (CDMInterfacePropertyPage* page : m_pages)
        page->setMinimumSize(pageSize);
    m_tabs->setGeometry(QRect(QPoint(kMargin, kMargin), m_tabs->minimumSizeHint()));
    const int width = m_tabs->width() + 2 * kMargin;
    const int height = m_tabs->geometry().bottom() + 1 + kMargin + kBandHeight;
    resize(width, height);
    setFixedSize(width, height);

    const int bandTop = height - kBandHeight;
    m_close = new QPushButton(platform::resString(kCloseTextId), this);
    m_close->setObjectName(QStringLiteral("c12303"));
    m_close->setGeometry(width - kMargin - kCloseWidth, bandTop, kCloseWidth, kBandControlHeight);
    connect(m_close, &QPushButton::clicked, this, &CDriveMonitorPropSheet::closeRequested);

    m_status = new QLabel(QStringLiteral("?"), this);
    m_status->setObjectName(QStringLiteral("c12305"));
    m_status->setGeometry(kMargin, bandTop, kStatusWidth, kBandControlHeight);

    const int comboRight = m_close->x() - kComboGap;
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("c32885"));
    m_combo->setGeometry(comboRight - kComboWidth, bandTop - 1, kComboWidth, kBandControlHeight + 2);
    m_comboLabel = new QLabel(platform::resString(kComboLabelId), this);
    m_comboLabel->setObjectName(QStringLiteral("c32886"));
    m_comboLabel->setBuddy(m_combo);
    const QSize labelSize = m_comboLabel->sizeHint();
    m_comboLabel->setGeometry(m_combo->x() - labelSize.width() - 4, bandTop, labelSize.width(),
                              kBandControlHeight);

    // Tab runs from the tab row through the shown page to the combo and the
    // close button; Ctrl+Tab switches pages.
    PutAfterTabPages(m_tabs, m_combo);
    QWidget::setTabOrder(m_combo, m_close);
    AddTabSwitchKeys(m_tabs, this);
}

int CDriveMonitorPropSheet::GetEntryStation(int entry) const {
    stConnectedSet record{};
    return m_connections->getInformation(entry, &record) == 0 ? record.station : 0;
}

int CDriveMonitorPropSheet::GetEntryState(int entry) const {
    stConnectedSet record{};
    return m_connections->getInformation(entry, &record) == 0 ? record.state : 0;
}

bool CDriveMonitorPropSheet::IsWorkerRunning() const {
    return m_poll->IsBusy();
}

CDMInterfacePropertyPage* CDriveMonitorPropSheet::Page(int index) const {
    return index >= 0 && index < kPages ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

CDMInterfacePropertyPage* CDriveMonitorPropSheet::ActivePage() const {
    return Page(m_activeIndex);
}

void CDriveMonitorPropSheet::PollNow() {
    // The cycle drops a request while a worker runs; this one follows it.
    if (m_poll->IsBusy())
        m_pollNowPending = true;
    else
        m_poll->PollNow();
}

bool CDriveMonitorPropSheet::CanClose(std::function<void()> closeAgain) {
    return m_poll->CanClose(std::move(closeAgain));
}

void CDriveMonitorPropSheet::OnTabChanged(int index) {
    // The page left stops and switches the status display off; the page
    // shown switches it on. A poll under way still ends on its own page.
    if (CDMInterfacePropertyPage* left = ActivePage())
        left->OnKillActive();
    m_pollNowPending = false; // it was asked for the page left
    m_activeIndex = index;
    if (CDMInterfacePropertyPage* shown = ActivePage())
        shown->OnSetActive();
}

int CDriveMonitorPropSheet::GetConnNo() const {
    return m_stations ? m_stations->SelectedEntry() : 0;
}

CUiePollCycle::Work CDriveMonitorPropSheet::PreparePoll() {
    if (!m_statesAsked) {
        // Every drive in use is asked first, on the worker: each silent one
        // costs a time-out. The pages then learn the drive type and the first
        // poll follows at once.
        m_statesAsked = true;
        return [this](const std::atomic<bool>&) {
            CConnectedSetData table;
            if (table.readData() == 0)
                (void)table.readStateFromAmp();
            return CUiePollCycle::Apply([this] {
                ApplyDriveTypes();
                m_poll->PollNow();
            });
        };
    }
    if (m_connections->IsChange())
        (void)m_connections->readData();
    CDMInterfacePropertyPage* page = ActivePage();
    if (!page)
        return {};
    const int entry = GetConnNo();
    return page->RefreshMonitor(GetEntryStation(entry), GetEntryState(entry),
                                [this](int result) { ShowResult(result); });
}

void CDriveMonitorPropSheet::ApplyDriveTypes() {
    // No current entry, or a drive that has not told its type: type 0.
    short types[kConnectionEntries] = {};
    (void)m_connections->getInvType(types);
    const int entry = GetConnNo();
    int type = entry >= 1 && entry <= kConnectionEntries ? types[entry - 1] : 0;
    if (type < 0)
        type = 0;
    for (CDMInterfacePropertyPage* page : m_pages)
        page->SetDriveType(type);
}

void CDriveMonitorPropSheet::ShowResult(int result) {
    if (!m_statusEnabled)
        return;
    m_status->setText(platform::resString(result == CDMInterfacePropertyPage::kRefreshShown ? kResultShownId
                                          : result == CDMInterfacePropertyPage::kRefreshNoDrive
                                              ? kResultNoDriveId
                                              : kResultNotReadId));
}
