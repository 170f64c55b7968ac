/*
 * Adjusts offset, gain, vertical range and time span of the trace display, one channel at a time.
 * A handler limits the new value, then Apply brings the header record into step with the live one
 * and redraws, while the Show methods set the edit, spin and slider to match. Offset and position
 * must be in the live record before Apply, which copies them from there; gain and time span it
 * reads from their controls. The radios hold the selection, and m_selected remembers which channel
 * was last applied or shown.
 */
#include "RtmGraph.h"
#include "ui_D10424.h"

#include "ColorDialog.h"
#include "RtmGraphHost.h"
#include "TimeSpan.h"
#include "TraceLineColorDlg.h"
#include "Wavetap.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int kFirstChannelRadio = 2631;
constexpr int kMaxOffset = 800;
constexpr int kMaxGain = 20;
// A position is stored as 1000 minus the number shown, so shown values 1..1000 are stored as
// 999..0.
constexpr int kMaxStoredPosition = 999;
constexpr int kFullPosition = 1000;

// An out-of-range channel falls on the nearest slot, so -1 becomes slot 0.
std::size_t Slot(int s) {
    return static_cast<std::size_t>(std::clamp(s, 0, kTraceSlots - 1));
}

// Setting a QLineEdit's text moves its cursor to the end, so a text that already matches is left
// alone while the user types.
void SetTextIfOther(QLineEdit& edit, int value) {
    const QString text = QString::number(value);
    if (edit.text() != text)
        edit.setText(text);
}

} // namespace

CRtmGraph::CRtmGraph(CRtmGraphHost& host, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::D10424>()), m_host(host) {
    m_ui->setupUi(this);

    // The ids given below are slot numbers from 0. Other methods reach this group through c2631.
    auto* channels = new QButtonGroup(this);
    const std::array<QRadioButton*, kTraceSlots> radios = {m_ui->c2631, m_ui->c2632, m_ui->c2633,
                                                           m_ui->c2634, m_ui->c2635, m_ui->c2636,
                                                           m_ui->c2637, m_ui->c2638};
    for (int i = 0; i < kTraceSlots; ++i)
        channels->addButton(radios[Slot(i)], i);
    connect(channels, &QButtonGroup::idClicked, this, &CRtmGraph::OnChannelClicked);

    // The edits take digits only; their ranges are kept by the page, which
    // clamps rather than refuses.
    const auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (QLineEdit* edit : {m_ui->c11024, m_ui->c11848, m_ui->c2624}) {
        edit->setValidator(digits);
        edit->installEventFilter(this);
    }
    // textEdited is emitted for the user's typing and not for setText, so the Show methods can
    // fill the edits without calling these handlers.
    connect(m_ui->c11024, &QLineEdit::textEdited, this, &CRtmGraph::OnOffsetEdited);
    connect(m_ui->c11848, &QLineEdit::textEdited, this, &CRtmGraph::OnGainEdited);
    connect(m_ui->c2624, &QLineEdit::textEdited, this, &CRtmGraph::OnPositionEdited);

    // The arrows and the edits' Up and Down keys step the spins.
    m_ui->c11851->setBuddy(m_ui->c11024);
    m_ui->c11849->setBuddy(m_ui->c11848);
    m_ui->c2740->setBuddy(m_ui->c2624);
    // The handlers answer by setting vetoed in the struct they are handed, so they must run before
    // the signal returns; a queued call would come too late.
    connect(m_ui->c11851, &platform::UpDownControl::deltaPos, this, &CRtmGraph::OnOffsetStep,
            Qt::DirectConnection);
    connect(m_ui->c2740, &platform::UpDownControl::deltaPos, this, &CRtmGraph::OnPositionStep,
            Qt::DirectConnection);
    connect(m_ui->c11849, &platform::UpDownControl::positionChanged, this, &CRtmGraph::OnGainSpinMoved);

    // Both sliders run top-down, 0..100, as the scales they stand for.
    for (QSlider* slider : {m_ui->c3046, m_ui->c2846}) {
        slider->setRange(0, 100);
        slider->setInvertedAppearance(true);
        slider->setInvertedControls(true);
    }
    connect(m_ui->c3046, &QSlider::valueChanged, this, &CRtmGraph::OnOffsetSlider);
    connect(m_ui->c2846, &QSlider::valueChanged, this, &CRtmGraph::OnPositionSlider);

    connect(m_ui->c11845, &QComboBox::currentIndexChanged, this, &CRtmGraph::OnTimeSpanChosen);
    connect(m_ui->c11854, &QPushButton::clicked, this, &CRtmGraph::OnArrange);
    connect(m_ui->c2702, &QPushButton::clicked, this, &CRtmGraph::OnLineStyle);
    connect(m_ui->c2741, &QPushButton::clicked, this, &CRtmGraph::OnBackground);

    Refresh();
    // The lengths fit the largest values: 800, 20 and 1000.
    m_ui->c11024->setMaxLength(3);
    m_ui->c11848->setMaxLength(2);
    m_ui->c2624->setMaxLength(4);
    // Until here the edit handlers return at once, so filling the controls in Refresh cannot write
    // back through them.
    m_initialised = true;
}

CRtmGraph::~CRtmGraph() = default;

int CRtmGraph::SelectedChannel() const {
    const int checked = m_ui->c2631->group()->checkedId();
    return checked < 0 ? 0 : checked;
}

void CRtmGraph::Refresh() {
    const STraceConfig& live = m_host.GraphLiveConfig();
    // With three analog and two digital channels, the first five radios are enabled.
    const int used = live.AnalogCount + live.DigitalCount;
    for (QAbstractButton* radio : m_ui->c2631->group()->buttons())
        radio->setEnabled(m_ui->c2631->group()->id(radio) < used);
    // This emits no idClicked, so the channel shown before is not applied again.
    m_ui->c2631->setChecked(true);
    m_selected = 0;

    // The offset and position spins run backwards: their up arrow lowers the
    // stored number, which moves the curve up and widens its range.
    m_ui->c11851->setRange(kMaxOffset, 0);
    m_ui->c2740->setRange(kMaxStoredPosition, 0);
    m_ui->c11849->setRange(1, kMaxGain);
    ShowChannel(0);

    // A span beyond the list is the longest one; one below it the shortest.
    const int span = std::clamp<int>(live.TimeDivIndex, 0, kTimeSpanCount - 1);
    // The limited span goes back into the live record, so the record and the combo agree.
    m_host.GraphLiveConfig().TimeDivIndex = static_cast<std::int16_t>(span);
    // currentIndexChanged is also emitted for changes made in code; unblocked, it would run Apply
    // in the middle of a refresh.
    const QSignalBlocker quiet(m_ui->c11845);
    m_ui->c11845->setCurrentIndex(span);
}

// This copies the combo's span to both records without going through Apply, so gain, caption and
// print information are left alone.
void CRtmGraph::OnTimeSpanChangedByView() {
    const auto span = static_cast<std::int16_t>(m_ui->c11845->currentIndex());
    m_host.GraphLiveConfig().TimeDivIndex = span;
    m_host.GraphHeaderConfig().TimeDivIndex = span;
    m_changed = true;
    m_host.ReapplyDisplay();
}

void CRtmGraph::ShowSelectedChannel() {
    ShowChannel(SelectedChannel());
}

void CRtmGraph::ShowChannel(int s) {
    const STraceConfig& live = m_host.GraphLiveConfig();
    ShowOffset(live.Offset[Slot(s)]);
    // The record stores gain from 0 and the controls show it from 1, so index 19 reads as 20.
    ShowGain(live.GainIndex[Slot(s)] + 1);
    ShowPosition(live.Position[Slot(s)]);
    EnablePosition(live.ChannelKind[Slot(s)] == kChannelAnalog);
}

// Each Show takes the value it shows as the last valid one, so leaving an
// edit never brings back a value of the channel shown before.
void CRtmGraph::ShowOffset(int offset) {
    m_ui->c11851->setPosition(offset);
    {
        // The slider is coarser than the offset: 437 / 8 gives 54. Unblocked, its signal would
        // store 54 * 8 = 432 over the exact value.
        const QSignalBlocker quiet(m_ui->c3046);
        m_ui->c3046->setValue(offset / 8);
    }
    SetTextIfOther(*m_ui->c11024, offset);
    m_lastOffset = static_cast<std::int16_t>(offset);
}

void CRtmGraph::ShowGain(int gain) {
    m_ui->c11849->setPosition(gain);
    SetTextIfOther(*m_ui->c11848, gain);
    m_lastGain = static_cast<std::int16_t>(gain);
}

void CRtmGraph::ShowPosition(int stored) {
    m_ui->c2740->setPosition(stored);
    {
        // A stored 255 puts the slider at 74, whose own handler would store 260, hence the
        // blocker.
        const QSignalBlocker quiet(m_ui->c2846);
        m_ui->c2846->setValue((kFullPosition - stored) / 10);
    }
    SetTextIfOther(*m_ui->c2624, kFullPosition - stored);
    // The value kept is the number shown, not the stored one, because eventFilter puts it straight
    // back into the edit.
    m_lastPosition = static_cast<std::int16_t>(kFullPosition - stored);
}

void CRtmGraph::EnablePosition(bool analog) {
    // Only an analog curve has a vertical range of its own.
    m_ui->c2740->setEnabled(analog);
    m_ui->c2846->setEnabled(analog);
    m_ui->c2624->setReadOnly(!analog);
}

void CRtmGraph::Apply(int s) {
    m_selected = s;
    const std::size_t i = Slot(s);
    STraceConfig& live = m_host.GraphLiveConfig();
    STraceConfig& header = m_host.GraphHeaderConfig();
    header.Offset[i] = live.Offset[i];
    bool number = false;
    const int gain = m_ui->c11848->text().toInt(&number);
    // An empty or out-of-range text leaves the stored gain unchanged.
    if (number && gain >= 1 && gain <= kMaxGain) {
        live.GainIndex[i] = static_cast<std::int16_t>(gain - 1);
        header.GainIndex[i] = live.GainIndex[i];
    }
    // The span belongs to the whole display, so it is taken along whichever channel is applied.
    live.TimeDivIndex = static_cast<std::int16_t>(m_ui->c11845->currentIndex());
    header.TimeDivIndex = live.TimeDivIndex;
    header.Position[i] = live.Position[i];

    m_changed = true;
    m_host.ReapplyDisplay();
    char caption[32];
    std::snprintf(caption, sizeof caption, "%d[ms]", TimeSpanMs(live.TimeDivIndex));
    setWaveInfForPrintGraph(1, caption, nullptr, nullptr, nullptr);
    m_host.RefreshPrintInfo();
}

void CRtmGraph::OnChannelClicked(int channel) {
    if (channel == m_selected)
        return;
    // What was typed for the channel being left is kept; switching itself
    // changes no value.
    Apply(m_selected);
    // Apply has just set m_selected to the channel being left, so the new one must be assigned
    // after it.
    m_selected = channel;
    ShowChannel(channel);
}

void CRtmGraph::OnOffsetEdited() {
    const QString text = m_ui->c11024->text();
    if (!m_initialised || text.isEmpty())
        return;
    const int s = SelectedChannel();
    const int typed = text.toInt();
    // Typing that does not change the number stops here. "050" over a stored 50 stays as typed
    // until the edit loses focus and eventFilter restores "50".
    if (typed == m_host.GraphLiveConfig().Offset[Slot(s)] || s != m_selected)
        return;
    const int offset = std::clamp(typed, 0, kMaxOffset);
    m_host.GraphLiveConfig().Offset[Slot(s)] = static_cast<std::int16_t>(offset);
    // Typing 900 stores 800, and this call corrects the edit to match.
    ShowOffset(offset);
    Apply(s);
}

void CRtmGraph::OnGainEdited() {
    const QString text = m_ui->c11848->text();
    if (!m_initialised || text.isEmpty())
        return;
    const int gain = std::clamp(text.toInt(), 1, kMaxGain);
    // ShowGain must come before Apply, which reads the gain from the edit: a typed 25 becomes 20
    // there and is stored as 19.
    ShowGain(gain);
    Apply(SelectedChannel());
}

void CRtmGraph::OnGainSpinMoved(int position) {
    SetTextIfOther(*m_ui->c11848, position);
    OnGainEdited();
}

void CRtmGraph::OnPositionEdited() {
    const QString text = m_ui->c2624->text();
    if (!m_initialised || text.isEmpty())
        return;
    const int s = SelectedChannel();
    const int typed = text.toInt();
    // The test for 1 or more lets a typed 0 go on to be raised to 1 below.
    if (kFullPosition - typed == m_host.GraphLiveConfig().Position[Slot(s)] && typed >= 1)
        return;
    // 0 is no range at all: the narrowest one, 1, is taken.
    const int shown = std::clamp(typed, 1, kFullPosition);
    // A shown 400 is stored as 600.
    const int stored = kFullPosition - shown;
    m_host.GraphLiveConfig().Position[Slot(s)] = static_cast<std::int16_t>(stored);
    Apply(s);
    ShowPosition(stored);
}

void CRtmGraph::OnOffsetStep(platform::UpDownDelta* change) {
    const int s = SelectedChannel();
    m_selected = s;
    // The struct holds the position before the step and the signed step, so their sum is the new
    // offset.
    const int offset = change->position + change->delta;
    if (offset < 0 || offset > kMaxOffset) {
        // The veto refuses the step, and returning here leaves the record untouched.
        change->vetoed = true;
        return;
    }
    m_host.GraphLiveConfig().Offset[Slot(s)] = static_cast<std::int16_t>(offset);
    Apply(s);
    ShowOffset(offset);
    // The spin itself takes the step once this returns.
    m_ui->c11851->setPosition(change->position);
}

void CRtmGraph::OnPositionStep(platform::UpDownDelta* change) {
    const int s = SelectedChannel();
    m_selected = s;
    const int stored = change->position;
    if ((change->delta < 0 && stored <= 0) || (change->delta > 0 && stored >= kMaxStoredPosition)) {
        change->vetoed = true;
        return;
    }
    m_host.GraphLiveConfig().Position[Slot(s)] = static_cast<std::int16_t>(stored + change->delta);
    Apply(s);
    ShowPosition(stored + change->delta);
    // ShowPosition has already moved the spin, so it is set back for the control to make the step
    // itself. From 600 with a step of -1 it goes to 599, back to 600, then to 599; without this
    // line the step would count twice.
    m_ui->c2740->setPosition(stored);
}

void CRtmGraph::OnOffsetSlider(int value) {
    const int s = SelectedChannel();
    // The slider's 0..100 covers the offsets 0..800 in steps of 8.
    const int offset = value * 8;
    m_host.GraphLiveConfig().Offset[Slot(s)] = static_cast<std::int16_t>(offset);
    Apply(s);
    ShowOffset(offset);
}

void CRtmGraph::OnPositionSlider(int value) {
    const int s = SelectedChannel();
    // Slider value 75 stores 250. Value 0 would give 1000, so it is held at 999, which is shown as
    // 1.
    const int stored = std::min(kFullPosition - value * 10, kMaxStoredPosition);
    m_host.GraphLiveConfig().Position[Slot(s)] = static_cast<std::int16_t>(stored);
    Apply(s);
    ShowPosition(stored);
}

// The item is not needed, as Apply reads the combo's index itself.
void CRtmGraph::OnTimeSpanChosen(int /*item*/) {
    Apply(SelectedChannel());
}

void CRtmGraph::OnArrange() {
    const int s = SelectedChannel();
    m_selected = s;
    const std::size_t i = Slot(s);
    // ArrangeTrace counts channels from 1.
    const auto offset = static_cast<std::int16_t>(m_host.ArrangeTrace(s + 1));
    // Both records are written here rather than through Apply, which would take the old gain from
    // the edit. The zeros show as gain 1 and position 1000.
    for (STraceConfig* record : {&m_host.GraphLiveConfig(), &m_host.GraphHeaderConfig()}) {
        record->Offset[i] = offset;
        record->GainIndex[i] = 0;
        record->Position[i] = 0;
    }
    ShowChannel(s);
    m_changed = true;
    m_host.ReapplyDisplay();
}

void CRtmGraph::OnLineStyle() {
    const int s = SelectedChannel();
    m_selected = s;
    SScopeStyles& styles = m_host.LineStyles();
    {
        // The dialog gets a pointer to the host's own style entry, so there is no copy to store
        // back. The inner block ends the dialog before the styles are written.
        CTraceLineColorDlg dialog(this, &styles[Slot(s)]);
        dialog.DoModal();
    }
    // The whole set is saved however the dialog ended, so the file always
    // holds what the display shows.
    if (!WriteScopeStyles(styles))
        qWarning("The line styles could not be written to the main configuration file");
    m_host.RefreshPrintInfo();
    // Applying the channel redraws the display after the dialog.
    Apply(s);
}

void CRtmGraph::OnBackground() {
    const std::optional<platform::COLORREF> chosen = platform::showColorDialog(this, m_host.BackColor());
    if (!chosen)
        return;
    // The display takes the colour before it is written, so a failed write loses only the saved
    // copy and logs a warning.
    m_host.SetBackColor(*chosen);
    if (!WriteScopeBackColor(*chosen))
        qWarning("The background colour could not be written to the main configuration file");
}

void CRtmGraph::keyPressEvent(QKeyEvent* event) {
    // The page lives inside the view: Enter and Esc must not close whatever
    // window holds it.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // An accepted key event is not passed on to the parent widget.
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool CRtmGraph::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // A text that was not taken gives way to the last valid value.
        if (watched == m_ui->c11024)
            SetTextIfOther(*m_ui->c11024, m_lastOffset);
        else if (watched == m_ui->c11848)
            ShowGain(m_lastGain);
        else if (watched == m_ui->c2624)
            SetTextIfOther(*m_ui->c2624, m_lastPosition);
    }
    // The focus change is only watched: the base filter does not consume it, so the edit still
    // handles it.
    return QWidget::eventFilter(watched, event);
}
