/*
 * Keeps one trigger choice in step between the page's controls, the host's working configuration
 * and its trace parameter record. Refresh() loads the page from the configuration. SelectAnalog(),
 * OnNoTrigger() and OnCondition() write on/off flags back at once, while an analog level and edge
 * stay in m_level, m_percent and the edge radios until Apply() stores them. Level text, percent
 * text and slider meet in ShowPercent() and ShowLevelTexts(), which show the values without
 * starting another change. Nearly all level arithmetic goes through Source(), so m_analogSlot must
 * be set before a level is converted or checked.
 */
#include "TraceTrgSet.h"
#include "ui_D486.h"

#include "AnalogTriggerLevel.h"
#include "ChannelComposition.h"
#include "CheckedFormat.h"
#include "ColorRef.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "TraceParamFields.h"
#include "TraceSettingsHost.h"
#include "TraceSlotSources.h"
#include "TraceSourceConversion.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace {

namespace field = wavetap::trace_field;

constexpr int kNoTriggerRadio = 2830;
constexpr int kFirstAnalogRadio = 2833;
constexpr int kRisingRadio = 2842;
constexpr int kFallingRadio = 2843;
constexpr int kFirstDigitalRadio = 16017;
constexpr int kConditionOff = 2837;
// The condition radio of each digital trigger edge code 0..4.
constexpr std::array<int, 5> kConditionRadios = {kConditionOff, 2840, 2841, 2838, 2839};
// A COLORREF holds blue in its high byte (0x00BBGGRR), so this value is pure blue, not red.
constexpr platform::COLORREF kTriggerCaption = 0xFF0000;
constexpr platform::COLORREF kPlainCaption = 0x000000;
// Typed levels closer than this to the current one are the same level.
constexpr double kLevelTolerance = 0.001;

// Turns a slot into an array index that stays inside the per-slot arrays: -1 becomes 0, and a slot
// past the end becomes the last one.
std::size_t At(int slot) {
    return static_cast<std::size_t>(std::clamp(slot, 0, kTraceSlots - 1));
}

QString NoTriggerCaption() {
    return platform::langText("No Trigger", "无触发");
}

// "%d" of a range limit; a limit beyond int is held to its ends.
QString LimitText(float limit) {
    // Cuts toward zero, so 99.9 shows as 99 and -99.9 as -99. NaN becomes 0, and the clamp comes
    // before the cast because converting a double beyond int's range is undefined.
    const double value = std::isnan(limit) ? 0.0 : std::trunc(static_cast<double>(limit));
    return QString::number(
        static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX))));
}

// The two limits are sorted first because std::clamp needs low <= high. NaN would pass through a
// clamp unchanged, so it is turned into the low end.
double HeldToRange(const STraceSource& source, double value) {
    const auto low = static_cast<double>(std::min(source.MinValue, source.MaxValue));
    const auto high = static_cast<double>(std::max(source.MinValue, source.MaxValue));
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

// Both limits belong to the range: a level equal to either one is accepted.
bool OutsideRange(const STraceSource& source, double value) {
    return value < static_cast<double>(source.MinValue) || value > static_cast<double>(source.MaxValue);
}

// The edge code is the radio's index in kConditionRadios, not its id order: 2841 stands at index 2
// and gives 2, while 2838 gives 3. An id that is not in the table counts as off.
int EdgeOfCondition(int radio) {
    const auto* found = std::find(kConditionRadios.begin(), kConditionRadios.end(), radio);
    return found == kConditionRadios.end() ? 0 : static_cast<int>(found - kConditionRadios.begin());
}

} // namespace

CTraceTrgSet::CTraceTrgSet(CTraceSettingsHost& host, QWidget* parent)
    : CUieSheetPage(kTemplateId, 0, parent), m_ui(std::make_unique<Ui::D486>()), m_host(host) {
    SetupTemplate(*m_ui);
    // No condition radio has the id 0 that the array starts with. SelectDigital() looks up a
    // button by this id and uses it unchecked, so each slot needs a real id from the start.
    m_conditionRadio.fill(kConditionOff);

    m_sources = new QButtonGroup(this);
    m_sources->addButton(m_ui->c2830, kNoTriggerRadio);
    const std::array<QAbstractButton*, kTraceAnalogSlots> analog = {m_ui->c2833, m_ui->c2834, m_ui->c2835,
                                                                    m_ui->c2836};
    for (int r = 0; r < kTraceAnalogSlots; ++r)
        m_sources->addButton(analog[At(r)], kFirstAnalogRadio + r);
    // idClicked comes from user clicks only, so the setChecked() calls in Refresh() and
    // SelectAnalog() do not come back through this handler. The ids are consecutive, which makes
    // id minus kFirstAnalogRadio the slot: 2835 is slot 2.
    connect(m_sources, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == kNoTriggerRadio)
            OnNoTrigger();
        else
            SelectAnalog(id - kFirstAnalogRadio);
    });

    m_edges = new QButtonGroup(this);
    m_edges->addButton(m_ui->c2842, kRisingRadio);
    m_edges->addButton(m_ui->c2843, kFallingRadio);

    m_digitalSlots = new QButtonGroup(this);
    const std::array<QAbstractButton*, kTraceSlots> digital = {m_ui->c16017, m_ui->c16018, m_ui->c16019,
                                                               m_ui->c16020, m_ui->c16021, m_ui->c16022,
                                                               m_ui->c16023, m_ui->c16024};
    for (int p = 0; p < kTraceSlots; ++p)
        m_digitalSlots->addButton(digital[At(p)], kFirstDigitalRadio + p);
    connect(m_digitalSlots, &QButtonGroup::idClicked, this,
            [this](int id) { SelectDigital(id - kFirstDigitalRadio); });

    m_conditions = new QButtonGroup(this);
    m_conditions->addButton(m_ui->c2837, 2837);
    m_conditions->addButton(m_ui->c2838, 2838);
    m_conditions->addButton(m_ui->c2839, 2839);
    m_conditions->addButton(m_ui->c2840, 2840);
    m_conditions->addButton(m_ui->c2841, 2841);
    connect(m_conditions, &QButtonGroup::idClicked, this, &CTraceTrgSet::OnCondition);

    // The slider runs top-down as the level scale beside it: the top is the
    // high end, and the Up key moves toward it.
    m_ui->c2845->setRange(0, 100);
    m_ui->c2845->setInvertedAppearance(true);
    m_ui->c2845->setInvertedControls(true);
    connect(m_ui->c2845, &QSlider::valueChanged, this, &CTraceTrgSet::OnSlider);

    m_ui->c2844->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*(\\.[0-9]*)?")), this));
    // Three digits still let 999 through; CompletePercent() does the range check.
    m_ui->c2848->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,3}")), this));
    connect(m_ui->c2844, &QLineEdit::textEdited, this, &CTraceTrgSet::OnLevelEdited);
    m_ui->c2844->installEventFilter(this);
    m_ui->c2848->installEventFilter(this);
}

CTraceTrgSet::~CTraceTrgSet() = default;

// A signed source spreads 200 percent over 100 slider steps: 100% is position 0, 0% is 50 and
// -100% is 100. The division drops a half step, so 37% lands on 31. An unsigned source maps one to
// one: 30% is position 70.
int CTraceTrgSet::SliderPosition(bool signedSource, int percent) {
    return signedSource ? (100 - percent) / 2 : 100 - percent;
}

// The inverse for positions, not for every percent: on a signed source, position 31 gives 38, so
// the slider reaches even percents only.
int CTraceTrgSet::SliderPercent(bool signedSource, int position) {
    return signedSource ? 100 - 2 * position : 100 - position;
}

void CTraceTrgSet::OnInitPage() {
    m_initialised = false;
    Refresh();
    m_initialised = true;
    EnableSheetOk(TraceSettingsMayApply(m_host));
}

void CTraceTrgSet::OnSetActive() {
    Refresh();
}

bool CTraceTrgSet::OnKillActive() {
    return Apply();
}

void CTraceTrgSet::OnOK() {
    Apply();
}

int CTraceTrgSet::SourcePosition() const {
    // A position the catalogue no longer lists (a shorter drive-type file)
    // falls back to the first source, so the page shows a real range.
    const STraceConfig& edit = m_host.WorkingConfig();
    const int position = edit.SourceIndex[At(m_analogSlot)];
    const std::optional<int> type = SlotScopeType(edit, m_analogSlot);
    // The stored index is left as it is; only the position read here falls back. A slot without a
    // type has no list to compare with and gets its stored position back, but Source() returns its
    // empty source before using that.
    if (type && !ListedSource(m_host.AnalogCatalog()[static_cast<std::size_t>(*type)], position))
        return 0;
    return position;
}

// The result refers either to a catalogue entry or to the static empty source, so callers never
// test for null and the reference outlives the call. It depends on m_analogSlot and the current
// configuration, so ask again after either changes.
const STraceSource& CTraceTrgSet::Source() const {
    // A slot without a source has no range: its level stays at 0.
    static const STraceSource none{};
    const STraceConfig& edit = m_host.WorkingConfig();
    const std::optional<int> type = SlotScopeType(edit, m_analogSlot);
    if (!type || m_analogSlot >= kTraceAnalogSlots || edit.ChannelKind[At(m_analogSlot)] != kChannelAnalog)
        return none;
    const STraceSource* source =
        ListedSource(m_host.AnalogCatalog()[static_cast<std::size_t>(*type)], SourcePosition());
    return source ? *source : none;
}

bool CTraceTrgSet::SignedSource() const {
    return Source().Sign == 1;
}

void CTraceTrgSet::Refresh() {
    const STraceConfig& edit = m_host.WorkingConfig();
    // The digital count is limited to what the analog slots leave over, so the sum never exceeds
    // kTraceSlots and the loops below stay within the slots.
    m_analogCount = std::clamp<int>(edit.AnalogCount, 0, kTraceAnalogSlots);
    m_digitalCount = std::clamp<int>(edit.DigitalCount, 0, kTraceSlots - m_analogCount);
    m_analogChosen = false;

    // Real-time mode returns before any TriggerOn flag is touched, so a trigger set earlier
    // survives a visit to this page. With m_analogChosen false, Apply() also skips the level
    // checks and writes no level from the fields.
    if (edit.CaptureMode == kCaptureRealTime) {
        m_ui->c2830->setEnabled(true);
        m_ui->c2830->setChecked(true);
        for (int r = 0; r < kTraceAnalogSlots; ++r)
            m_sources->button(kFirstAnalogRadio + r)->setEnabled(false);
        EnableAnalogGroup(false);
        EnableDigitalGroup(false);
        m_ui->c2832->setText(NoTriggerCaption());
        m_ui->c11829->setText(NoTriggerCaption());
        ColourDigitalCaptions();
        return;
    }

    // Analog slots come first, digital ones follow. An analog slot that is on becomes a candidate
    // for the single source, while each digital slot gets back its own condition radio. An edge
    // code outside 0..4 leaves the remembered radio as it was.
    int found = -1;
    for (int i = 0; i < m_analogCount + m_digitalCount; ++i) {
        const bool on = edit.TriggerOn[At(i)] != 0;
        if (i < m_analogCount) {
            if (on)
                found = i; // a later slot wins
        } else if (!on) {
            m_conditionRadio[At(i)] = kConditionOff;
        } else if (const int edge = edit.TriggerEdge[At(i)]; edge >= 0 && edge <= 4) {
            m_conditionRadio[At(i)] = kConditionRadios[static_cast<std::size_t>(edge)];
        }
    }

    m_ui->c2830->setEnabled(true);
    for (int r = 0; r < kTraceAnalogSlots; ++r)
        m_sources->button(kFirstAnalogRadio + r)->setEnabled(r < m_analogCount);
    if (found >= 0) {
        // This writes as well as shows: SelectAnalog() clears the other analog flags, so a
        // configuration with several analog triggers on is reduced to the last of them.
        SelectAnalog(found);
    } else {
        m_ui->c2830->setChecked(true);
        m_ui->c2832->setText(NoTriggerCaption());
        EnableAnalogGroup(false);
    }

    // The group call switches every slot radio on, so the narrowing to digital slots has to follow
    // it. With 2 analog and 3 digital channels, slots 2 to 4 stay enabled.
    EnableDigitalGroup(true);
    for (int p = 0; p < kTraceSlots; ++p)
        m_digitalSlots->button(kFirstDigitalRadio + p)
            ->setEnabled(p >= m_analogCount && p < m_analogCount + m_digitalCount);
    if (m_digitalCount > 0) {
        SelectDigital(m_analogCount);
    } else {
        m_ui->c11829->setText(NoTriggerCaption());
        EnableDigitalGroup(false);
    }
    ColourDigitalCaptions();
}

// Serves both a click and Refresh(). m_analogSlot is set before Source() is read, because the
// name, range, sign and level that follow all belong to that slot's source.
void CTraceTrgSet::SelectAnalog(int slot) {
    STraceConfig& edit = m_host.WorkingConfig();
    EnableAnalogGroup(true);
    m_analogChosen = true;
    m_analogSlot = std::clamp(slot, 0, kTraceAnalogSlots - 1);
    const STraceSource& source = Source();
    // The name is a fixed-size array that may fill its whole length without a terminator, so the
    // search for its end is bounded by the array size.
    m_ui->c2832->setText(
        QString::fromUtf8(source.Name, static_cast<qsizetype>(strnlen(source.Name, sizeof source.Name))));

    // One analog source at most; the digital conditions stay, and a capture
    // refuses the mixture when it starts.
    for (int i = 0; i < m_analogCount; ++i)
        edit.TriggerOn[At(i)] = 0;
    edit.TriggerOn[At(m_analogSlot)] = 1;

    // The stored level may be one of another source (the slot's source was
    // changed since): it is held to this source's range.
    m_level = HeldToRange(source, edit.TriggerLevelPhys[At(m_analogSlot)]);
    // Drops an entry begun for the previous source; otherwise a later refusal would bring that
    // source's level back into this one.
    m_entryOpen = false;
    m_ui->c2846->setText(LimitText(source.MaxValue));
    m_ui->c2847->setText(LimitText(source.MinValue));
    m_percent = LevelPercent(m_level);
    ShowPercent(m_percent);
    ShowLevelTexts();

    // Only code 2 means falling. The 0 that Apply() stores for an analog slot without a trigger
    // therefore shows as rising.
    m_edges->button(edit.TriggerEdge[At(m_analogSlot)] == 2 ? kFallingRadio : kRisingRadio)->setChecked(true);
    m_sources->button(kFirstAnalogRadio + m_analogSlot)->setChecked(true);
    ColourDigitalCaptions();
}

void CTraceTrgSet::OnNoTrigger() {
    STraceConfig& edit = m_host.WorkingConfig();
    m_ui->c2832->setText(NoTriggerCaption());
    // The source bits of the parameter record stay: the capture start sets them.
    for (int i = 0; i < m_analogCount; ++i)
        edit.TriggerOn[At(i)] = 0;
    m_analogChosen = false;
    EnableAnalogGroup(false);
    ColourDigitalCaptions();
}

// Only moves the page to another slot; the configuration is read, not changed. m_digitalSlot then
// decides which slot OnCondition() writes to. When the slot has no table or no signal pair, the
// name stays empty.
void CTraceTrgSet::SelectDigital(int slot) {
    const STraceConfig& edit = m_host.WorkingConfig();
    m_digitalSlot = std::clamp(slot, 0, kTraceSlots - 1);
    std::string name;
    std::string block;
    const SDigitalTable* table = SlotDigitalTable(edit, m_host.DigitalCatalog(), m_digitalSlot);
    const std::optional<SDigitalPair> pair = DigitalSlotPair(edit, m_digitalSlot);
    if (table && pair)
        DigitalSignalNames(*table, pair->fileNo, pair->bitPosi, name, block);
    m_ui->c11829->setText(QString::fromStdString(name));
    m_digitalSlots->button(kFirstDigitalRadio + m_digitalSlot)->setChecked(true);
    m_conditions->button(m_conditionRadio[At(m_digitalSlot)])->setChecked(true);
}

void CTraceTrgSet::OnCondition(int radio) {
    STraceConfig& edit = m_host.WorkingConfig();
    const std::size_t s = At(m_digitalSlot);
    const int edge = EdgeOfCondition(radio);
    edit.TriggerEdge[s] = static_cast<std::int16_t>(edge);
    edit.TriggerOn[s] = edge == 0 ? 0 : 1;
    // Codes 1 and 2 are edges, 3 and 4 levels, and the last argument tells the two of a pair
    // apart. Radio 2839 is code 4, so it sets the level bits with 1; radio 2841 is code 2 and sets
    // the edge bits with 0. The record counts slots from 1.
    if (edge != 0) {
        wavetap::SetField(m_host.WorkingParam(), field::trgsrc, 2);
        const int slotNumber = m_digitalSlot + 1;
        if (edge <= 2)
            SetDigitalEdgeBits(edit, m_host.WorkingParam(), slotNumber, 1, edge == 1 ? 1 : 0);
        else
            SetDigitalLevelBits(edit, m_host.WorkingParam(), slotNumber, 1, edge == 4 ? 1 : 0);
    }
    m_conditionRadio[s] = radio;
    m_digitalSlots->button(kFirstDigitalRadio + m_digitalSlot)
        ->setText(QStringLiteral("Ch%1").arg(m_digitalSlot + 1));
    ColourDigitalCaptions();
}

int CTraceTrgSet::LevelPercent(double level) const {
    // The conversion of a source whose range does not start at 0 can leave
    // the scale; the percent shown never does.
    const int lowest = SignedSource() ? -100 : 0;
    return std::clamp(PhysicalToPercent(Source(), level, lowest, 100), lowest, 100);
}

void CTraceTrgSet::ShowPercent(int percent) {
    const bool signedSource = SignedSource();
    {
        // Without the blocker, setValue() would run OnSlider() and then TakePercent(), replacing
        // the percent with the slider's coarser one: on a signed source a typed 37% would turn
        // into 38%.
        const QSignalBlocker quiet(m_ui->c2845);
        m_ui->c2845->setValue(SliderPosition(signedSource, percent));
    }
    m_ui->c11476->setText(signedSource ? QStringLiteral("-100") : QStringLiteral("0"));
    m_ui->c2848->setText(QString::number(percent));
}

void CTraceTrgSet::ShowLevelTexts() {
    const STraceSource& source = Source();
    m_ui->c2844->setText(SourceValueText(source, m_level));
    m_ui->c11867->setText(SourceUnitText(source));
}

// The slider and a typed percent set the level alike: the physical level is
// the percent's, so what the drive gets matches the percent shown.
void CTraceTrgSet::TakePercent(int percent) {
    const bool signedSource = SignedSource();
    m_entryOpen = false;
    m_percent = percent;
    m_level = PercentToPhysical(Source(), percent, signedSource ? -100 : 0, 100);
    ShowPercent(percent);
    ShowLevelTexts();
}

void CTraceTrgSet::OnSlider(int position) {
    TakePercent(SliderPercent(SignedSource(), position));
}

void CTraceTrgSet::OnLevelEdited() {
    if (!m_initialised)
        return;
    // The first keystroke saves the state from before the entry; later ones must not overwrite it.
    // With a range of 0 to 100 and a level of 50, typing 125 passes through 1 and 12, which are
    // taken, then 125, which is not. CompleteLevel() then refuses the text and goes back to 50,
    // not to 12.
    if (!m_entryOpen) {
        m_entryOpen = true;
        m_entryLevel = m_level;
        m_entryPercent = m_percent;
    }
    bool number = false;
    const double level = m_ui->c2844->text().toDouble(&number);
    // While typing, a text that is not yet a level in range moves nothing.
    if (!number || std::abs(level - m_level) < kLevelTolerance || OutsideRange(Source(), level))
        return;
    m_percent = LevelPercent(level);
    ShowPercent(m_percent);
    m_level = level;
}

// A valid entry has usually been taken by OnLevelEdited() already, so it ends at the tolerance
// test. The open flag is cleared first, so that every way out ends the entry.
bool CTraceTrgSet::CompleteLevel() {
    const bool entryOpen = std::exchange(m_entryOpen, false);
    bool number = false;
    const double level = m_ui->c2844->text().toDouble(&number);
    if (number && std::abs(level - m_level) < kLevelTolerance)
        return true;
    if (!number || OutsideRange(Source(), level)) {
        // What the entry's partial texts moved goes back as well.
        if (entryOpen) {
            m_level = m_entryLevel;
            m_percent = m_entryPercent;
            ShowPercent(m_percent);
        }
        ShowRangeMessage(m_ui->c2847->text(), m_ui->c2846->text());
        return false;
    }
    m_percent = LevelPercent(level);
    ShowPercent(m_percent);
    m_level = level;
    return true;
}

bool CTraceTrgSet::CompletePercent() {
    bool number = false;
    const int percent = m_ui->c2848->text().toInt(&number);
    // An unchanged percent must not reach TakePercent(): a typed level lies between whole percents
    // as a rule, and computing it again from the rounded percent would shift it.
    if (number && percent == m_percent)
        return true;
    const int lowest = SignedSource() ? -100 : 0;
    if (!number || percent < lowest || percent > 100) {
        ShowRangeMessage(QString::number(lowest), QStringLiteral("100"));
        return false;
    }
    TakePercent(percent);
    return true;
}

// Leaving the level shows it with the source's decimals and takes what is
// shown, so the level kept is the one the user sees.
void CTraceTrgSet::RoundLevelText() {
    const QString text = SourceValueText(Source(), m_level);
    m_ui->c2844->setText(text);
    m_level = text.toDouble();
}

// Only watches the two fields; the event always goes on to the base class. m_checking keeps a
// focus loss during the range message from checking the same text again and showing a second
// message.
bool CTraceTrgSet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !m_checking && m_analogChosen) {
        // A box or menu taking the focus does not end the entry; the user
        // moving elsewhere does.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_ui->c2844) {
                // The result can be ignored here: after a refusal m_level holds an accepted level
                // again, and RoundLevelText() puts that in place of the refused text.
                CompleteLevel();
                RoundLevelText();
            } else if (watched == m_ui->c2848 && !CompletePercent()) {
                m_ui->c2848->setText(QString::number(m_percent));
            }
        }
    }
    return CUieSheetPage::eventFilter(watched, event);
}

void CTraceTrgSet::ShowRangeMessage(const QString& low, const QString& high) {
    m_checking = true;
    ShowInfoMessageText(platform::checkedFormat(
        platform::resString(14211), {platform::FormatArg::text(low), platform::FormatArg::text(high)}));
    m_checking = false;
}

// Both checks come before the first write below, so a refusal leaves the record untouched. The
// percent goes first because taking it rewrites the level text, which CompleteLevel() then reads.
// A level typed last has already updated the percent text, so the percent check passes without
// changing it.
bool CTraceTrgSet::Apply() {
    // An entry still open is completed first; a refused one keeps the page.
    if (m_analogChosen && (!CompletePercent() || !CompleteLevel()))
        return false;

    STraceConfig& edit = m_host.WorkingConfig();
    STraceParam& param = m_host.WorkingParam();
    // Every analog channel is cleared, not only those in use, so unused ones keep no old setting.
    // These fields count channels from 1, while atrgch below counts from 0.
    for (int channel = 1; channel <= kTraceAnalogSlots; ++channel) {
        wavetap::SetField(param, field::chfnc(channel), 0);
        wavetap::SetField(param, field::lpft(channel), 0);
    }
    for (int i = 0; i < m_analogCount; ++i) {
        const std::size_t s = At(i);
        edit.ChannelFunction[s] = 0;
        edit.FilterTime[s] = 0;
        edit.TriggerReserved[s] = 0;
        if (edit.TriggerOn[s] == 0) {
            edit.TriggerEdge[s] = 0;
            continue;
        }
        wavetap::SetField(param, field::trgsrc, 1);
        wavetap::SetField(param, field::atrgch, static_cast<std::uint32_t>(i));
        // Only the source chosen here has its level on the page; a trigger
        // kept from before (real-time mode shows none) keeps its own.
        if (!m_analogChosen || i != m_analogSlot)
            continue;
        // The two places code the edge differently: rising is 1 in both, falling is 2 in the
        // configuration but 0 in the record.
        const bool rising = m_edges->checkedId() != kFallingRadio;
        edit.TriggerLevel[s] = static_cast<std::int16_t>(m_percent);
        edit.TriggerEdge[s] = rising ? 1 : 2;
        wavetap::SetField(param, field::atrgedg, rising ? 1 : 0);
        edit.TriggerLevelPhys[s] = static_cast<float>(m_level);
        // SourcePosition() answers for m_analogSlot, which equals i here thanks to the check
        // above.
        if (const std::optional<int> type = SlotScopeType(edit, i))
            WriteAnalogTriggerLevel(param, m_host.AnalogCatalog()[static_cast<std::size_t>(*type)],
                                    SourcePosition(), m_level);
    }
    // Runs after the analog loop, so with both kinds on, the record names a digital source. Of
    // several digital slots the last one on sets atrgch, reduced to its low two bits: slot 5 is
    // stored as 1.
    for (int i = m_analogCount; i < m_analogCount + m_digitalCount; ++i) {
        if (edit.TriggerOn[At(i)] == 0)
            continue;
        wavetap::SetField(param, field::trgsrc, 2);
        wavetap::SetField(param, field::atrgch, static_cast<std::uint32_t>(i & 3));
    }
    return true;
}

void CTraceTrgSet::EnableAnalogGroup(bool enable) {
    m_ui->c16067->setEnabled(enable);
}

// Treats all slots alike, used or not, so Refresh() has to narrow the slot radios again after
// enabling.
void CTraceTrgSet::EnableDigitalGroup(bool enable) {
    for (QAbstractButton* radio : m_conditions->buttons())
        radio->setEnabled(enable);
    for (QAbstractButton* radio : m_digitalSlots->buttons())
        radio->setEnabled(enable);
    m_ui->c11829->setEnabled(enable);
}

void CTraceTrgSet::ColourDigitalCaptions() {
    const STraceConfig& edit = m_host.WorkingConfig();
    // Covers analog slots too, since they share the TriggerOn array. That is why SelectAnalog()
    // and OnNoTrigger() recolour these radios as well.
    for (int p = 0; p < kTraceSlots; ++p) {
        QAbstractButton* radio = m_digitalSlots->button(kFirstDigitalRadio + p);
        QPalette palette = radio->palette();
        const QColor colour =
            platform::toQColor(edit.TriggerOn[At(p)] != 0 ? kTriggerCaption : kPlainCaption);
        // Only the enabled groups: a disabled radio keeps the greyed caption
        // that tells it cannot be chosen.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::WindowText, colour);
            palette.setColor(group, QPalette::ButtonText, colour);
        }
        radio->setPalette(palette);
    }
}
