#include "TrialPage.h"

#include "ComboDropWidth.h"
#include "ConnectedSetData.h"
#include "ConnectionCombo.h"
#include "FormsLabel.h"
#include "FormsToggleButton.h"
#include "LanguagePack.h"
#include "MessageBox.h"
#include "MessageHelpers.h"
#include "MonitorValueFormat.h"
#include "PollCycle.h"
#include "TabPagesKeyboard.h"
#include "TrialChildPage.h"
#include "TrialEasyTunningDlg.h"
#include "TrialHomingDlg.h"
#include "TrialJogDlg.h"
#include "TrialOtherDlg.h"
#include "TrialPositioningDlg.h"
#include "TrialStateTexts.h"
#include "WaitCursor.h"
#include "ui_D524.h"

#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {
constexpr unsigned kFirstTabTextId = 15200;
constexpr unsigned kFirstModeTextId = 15300;
constexpr unsigned kFirstStateTextId = 15000;
constexpr unsigned kPollDoneId = 14422;
constexpr unsigned kNoDriveAskedId = 14420; // "not checked"
constexpr unsigned kNotAnsweredId = 14421;  // "no answer"
constexpr unsigned kServoOnFailedId = 65010;
constexpr unsigned kServoOffFailedId = 65011;
constexpr unsigned kCloseWithServoOnId = 65038;
constexpr int kAlarmType = 21;
// The drop-down lists of the item combos are this much wider than the widest name.
constexpr int kItemDropMargin = 40;

using Sequence = std::array<std::pair<int, int>, 3>;
constexpr Sequence kServoOn = {{{0, 0}, {54, 1}, {1, 1}}};
constexpr Sequence kServoOff = {{{1, 0}, {54, 0}, {0, 1}}};
} // namespace

CTrialPage::CTrialPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::D524>()),
      m_connections(std::make_unique<CConnectedSetData>()) {
    m_ui->setupUi(this);
    m_poll = new CUiePollCycle([this] { return PreparePoll(); }, this);
    m_stations = new CUieConnectionCombo(m_ui->c11030, *m_connections,
                                         CUieConnectionCombo::ZeroCurrent::TakeLast, m_poll, this);

    // The steps of the dialog's start, in order.
    CreateModePages();
    m_stations->Fill();
    m_items = LoadTrialMonitorItems();
    InitMonitorCombos();
    for (CTrialChildPage* page : m_pages)
        if (page)
            page->OnInitDialog();

    CTrialChildPage::LatchedStart servoOn;
    servoOn.command = [this] { return ServoOn(); };
    // Whatever the on sequence reached is undone first, so the message can
    // say whether the drive took the off sequence.
    servoOn.afterFailure = [this] {
        if (RunSequence(kServoOff) == 0)
            ShowInfoMessage(kServoOnFailedId);
        else
            ShowInfoMessageText(platform::langText(
                "The servo could not be switched on, and the drive did not take the command to switch it off "
                "again either. Check the drive and its connection.",
                "伺服无法开启，驱动器也没有接受再次关闭伺服的命令。请检查驱动器及其连接。"));
    };
    CTrialChildPage::MakeLatchedStart(this, m_ui->c3035, std::move(servoOn));
    CTrialChildPage::MakeMomentary(this, m_ui->c3036, [this] { ServoOff(); });
    connect(m_ui->c2997, &QPushButton::clicked, this, &CTrialPage::closeRequested);

    // The drives' states are asked at the start of the first poll, on its
    // worker: a table full of silent drives freezes nothing.
    m_poll->SetPeriod(m_items.periodMs);
    m_poll->Start(0);
}

CTrialPage::~CTrialPage() {
    // No poll outlives the pages it runs.
    m_poll->Stop();
}

int CTrialPage::ShownEntry() const {
    return m_stations->SelectedEntry();
}

int CTrialPage::ShownStation() const {
    return m_stations->SelectedStation();
}

CTrialChildPage* CTrialPage::ModePage(int tab) const {
    return tab >= 0 && tab < kModeTabs ? m_pages[static_cast<std::size_t>(tab)] : nullptr;
}

int CTrialPage::CurrentTab() const {
    return m_currentTab;
}

void CTrialPage::CreateModePages() {
    QTabWidget* tabs = m_ui->c2996;
    m_pages = {new CTrialJogDlg, new CTrialPositioningDlg, new CTrialHomingDlg, new CTrialEasyTunningDlg,
               new CTrialOtherDlg};
    for (int tab = 0; tab < kModeTabs; ++tab) {
        CTrialChildPage* page = m_pages[static_cast<std::size_t>(tab)];
        page->SetOwner(this);
        tabs->addTab(page, platform::resString(kFirstTabTextId + static_cast<unsigned>(tab)));
    }
    tabs->setCurrentIndex(kJog);
    // Tab runs from the tab row through the shown page to the close button.
    PutAfterTabPages(tabs, m_ui->c2997);
    AddTabSwitchKeys(tabs, this);
    connect(tabs, &QTabWidget::currentChanged, this, &CTrialPage::OnTabChanged);
}

void CTrialPage::InitMonitorCombos() {
    const std::array<QComboBox*, TrialMonitorTable::kSlots> combos = ItemCombos();
    for (std::size_t k = 0; k < combos.size(); ++k) {
        QComboBox* combo = combos[k];
        for (const TrialMonitorItem& item : m_items.items)
            combo->addItem(QString::fromStdString(item.name));
        FitComboDropWidth(combo, kItemDropMargin);
        combo->setCurrentIndex(m_items.shown[k].index);
    }
}

std::array<QComboBox*, TrialMonitorTable::kSlots> CTrialPage::ItemCombos() const {
    return {m_ui->c3025, m_ui->c3026, m_ui->c3027, m_ui->c3028};
}

CUiePollCycle::Work CTrialPage::PreparePoll() {
    if (m_connections->IsChange())
        (void)m_connections->readData();
    // The combos' choices become the slots' items, which are kept for the
    // next window.
    const std::array<QComboBox*, TrialMonitorTable::kSlots> combos = ItemCombos();
    u8 items[kTrialMonitorItems] = {};
    for (std::size_t k = 0; k < combos.size(); ++k) {
        if (const int chosen = combos[k]->currentIndex(); chosen >= 0)
            m_items.shown[k].index = chosen;
        items[k] = m_items.items[static_cast<std::size_t>(m_items.shown[k].index)].address;
    }
    StoreTrialMonitorIndexes(m_items);

    // Everything the worker needs, by value; the page's Poll reads only its
    // arguments.
    const CTrialChildPage* page = ModePage(m_currentTab);
    const int tab = m_currentTab;
    const int station = ShownStation();
    const bool askStates = !m_statesAsked;
    m_statesAsked = true;
    TrialPollData data = page->LastPoll();
    std::array<u8, kTrialMonitorItems> itemCopy{};
    std::copy(std::begin(items), std::end(items), itemCopy.begin());
    return [this, page, tab, station, askStates, data, itemCopy](const std::atomic<bool>& stop) mutable {
        if (askStates) {
            CConnectedSetData table;
            if (table.readData() == 0)
                (void)table.readStateFromAmp();
        }
        // Without a drive shown there is nobody to ask.
        const bool asked = station > 0;
        CTrialJogData holder;
        const short result =
            asked ? page->Poll(holder, station, itemCopy.data(), data, &stop) : kTrialOpenFailed;
        return CUiePollCycle::Apply(
            [this, tab, asked, result, data] { ApplyPoll(tab, asked, result, data); });
    };
}

void CTrialPage::ApplyPoll(int tab, bool asked, short result, const TrialPollData& data) {
    if (CTrialChildPage* page = ModePage(tab))
        page->ApplyPoll(result, data);
    if (result == 0) {
        m_lastState = data.driveState;
        m_lastMode = data.controlMode;
        m_modelCode = data.modelCode;
        for (std::size_t k = 0; k < m_items.shown.size(); ++k)
            m_items.shown[k].value = data.values[k];
        m_lastAlarm = data.alarmReply[0];
    }
    // A drive asked that did not answer (the time-out, result 2, among the
    // rest) is "no answer", as the drive monitor says it.
    m_ui->c2995->setText(platform::resString(!asked        ? kNoDriveAskedId
                                             : result == 0 ? kPollDoneId
                                                           : kNotAnsweredId));
    ShowLabels();
}

void CTrialPage::ShowLabels() {
    const int mode = TrialModeTextIndex(m_lastMode, m_pages[kEasyTuning]->IsTuningRunning());
    m_ui->c3000->SetCaption(platform::resString(kFirstModeTextId + static_cast<unsigned>(mode)));
    const int state = TrialStateTextIndex(m_lastState);
    m_ui->c2998->SetCaption(platform::resString(kFirstStateTextId + static_cast<unsigned>(state)));

    const std::array<CUieFormsLabel*, TrialMonitorTable::kSlots> labels = {m_ui->c3029, m_ui->c3030,
                                                                           m_ui->c3031, m_ui->c3032};
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const TrialMonitorSlot& slot = m_items.shown[k];
        const TrialMonitorItem& item = m_items.items[static_cast<std::size_t>(slot.index)];
        labels[k]->SetCaption(FormatMonitorValue(item.format, slot.value, m_modelCode) + QLatin1Char(' ') +
                              QString::fromStdString(item.unit));
    }
    m_ui->c3005->SetCaption(m_lastAlarm != 0 ? FormatMonitorValue(kAlarmType, m_lastAlarm, m_modelCode)
                                             : platform::langText("No Alarm", "无报警"));
}

void CTrialPage::OnTabChanged(int index) {
    m_previousTab = m_currentTab;
    m_currentTab = index;
    if (CTrialChildPage* page = ModePage(index))
        page->OnTabActivated();
}

short CTrialPage::RunSequence(const std::array<std::pair<int, int>, 3>& steps) const {
    return static_cast<CTrialJogDlg*>(m_pages[kJog])->SendSequence(steps);
}

short CTrialPage::ServoOn() {
    const short result = RunSequence(kServoOn);
    if (result == 0)
        m_servoOn = true;
    return result;
}

void CTrialPage::ServoOff() {
    if (RunSequence(kServoOff) != 0) {
        ShowInfoMessage(kServoOffFailedId);
        return;
    }
    m_servoOn = false;
    // Releasing the on button unlocks it through its Change.
    m_ui->c3035->SetValue(false);
}

bool CTrialPage::CanClose(std::function<void()> closeAgain) {
    if (!m_poll->CanClose(std::move(closeAgain)))
        return false;
    // Closing leaves the servo as it is; the user is warned, and a hurried
    // Enter keeps the window that can still switch the motor off.
    if (m_servoOn &&
        ShowMessageText(platform::resString(kCloseWithServoOnId), QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Question, QMessageBox::Cancel) == QMessageBox::Cancel)
        return false;
    return true;
}
