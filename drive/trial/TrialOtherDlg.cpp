/*
 * Edits one drive parameter within 1 to 40, sends two single commands and shows two texts made
 * from a successful poll. The box c3037 and m_value follow each other: a read or a step sets the
 * member and then the text, while typing goes through OnValueEdit, which corrects the text when
 * the limits change the number. An edit reaches the drive only through OnWrite, which takes the
 * number from the box again.
 */
#include "TrialOtherDlg.h"

#include "ConfigFiles.h"
#include "FormsToggleButton.h"
#include "TrialOwnStepDecode.h"
#include "TypedNumberEdit.h"
#include "UpDownControl.h"
#include "ui_D30729.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {
constexpr int kValueGroup = 1;
constexpr int kValueNumber = 15;
// An empty edit counts as this value while it stays empty.
constexpr int kEmptyValue = 12;
// Trial commands of the page.
constexpr int kAlarmReset = 23;
constexpr int kOtherCommand = 36;
constexpr unsigned kResetFailedId = 65032;   // 65033 on success
constexpr unsigned kWriteFailedId = 65034;   // 65035 on success
constexpr unsigned kCommandFailedId = 65036; // 65037 on success
} // namespace

CTrialOtherDlg::CTrialOtherDlg(QWidget* parent)
    : CTrialChildPage(parent), m_ui(std::make_unique<Ui::D30729>()) {
    m_ui->setupUi(this);
    MakeMomentary(this, m_ui->c3018,
                  [this] { ShowResultMessage(SendTrialCommand(m_data, kAlarmReset, 1), kResetFailedId); });
    connect(m_ui->c3024, &CUieFormsToggleButton::Change, this, &CTrialOtherDlg::OnOtherCommandChange);
    MakeMomentary(this, m_ui->c3019, [this] { OnWrite(); });
    m_ui->c11059->setBuddy(m_ui->c3037);
    // Direct, so OnValueStep reads the step through its pointer before the signal returns.
    connect(m_ui->c11059, &platform::UpDownControl::deltaPos, this, &CTrialOtherDlg::OnValueStep,
            Qt::DirectConnection);
    connect(m_ui->c3037, &QLineEdit::textChanged, this, &CTrialOtherDlg::OnValueEdit);
}

CTrialOtherDlg::~CTrialOtherDlg() = default;

void CTrialOtherDlg::OnInitDialog() {
    ReadValue();
    // Set after the read, so that the text ReadValue puts in the box is not handled as typing.
    m_ready = true;
}

short CTrialOtherDlg::Poll(CGetTrialData& data, int station, const u8 items[4], TrialPollData& inOut,
                           const std::atomic<bool>* stop) const {
    return RunTrialPoll(data, station, items, TrialOwnStep::OtherMonitor, inOut, stop);
}

void CTrialOtherDlg::OnPolled(short result) {
    if (result != 0)
        return;
    const auto texts = OtherFunctionValueTexts(LastPoll().otherValues);
    m_ui->c11028->setText(texts[0]);
    m_ui->c11029->setText(texts[1]);
}

void CTrialOtherDlg::ReadValue() {
    int value = 0;
    // A failed read leaves the value and its text as they were.
    if (ReadParameters(m_data, kValueGroup, kValueNumber, 1, &value) != 0)
        return;
    m_value = value;
    m_ui->c3037->setText(QString::number(m_value));
}

void CTrialOtherDlg::OnValueEdit(const QString& text) {
    if (!m_ready)
        return;
    // A text that is no whole number leaves the value as it was; Write
    // refuses it.
    const std::optional<double> number = text.isEmpty() ? kEmptyValue : ReadTypedNumber(text, {});
    if (!number)
        return;
    // The clamp to the int range comes first because casting a double beyond it to int is
    // undefined.
    const int typed = static_cast<int>(std::clamp<double>(*number, INT_MIN, INT_MAX));
    m_value = std::clamp(typed, kMinValue, kMaxValue);
    // Typing 50 gives 40, which differs, so the text becomes 40; the textChanged this raises finds
    // both equal and ends. An empty box gives 12 on both sides and stays empty.
    if (m_value != *number)
        m_ui->c3037->setText(QString::number(m_value));
}

void CTrialOtherDlg::OnValueStep(platform::UpDownDelta* change) {
    // The delta is subtracted, so -1 counts up: 39 becomes 40, and 40 stays 40.
    m_value = std::clamp(m_value - change->delta, kMinValue, kMaxValue);
    m_ui->c3037->setText(QString::number(m_value));
}

void CTrialOtherDlg::OnOtherCommandChange() {
    // SetValue(false) below raises Change again; that second call ends here, so one press sends
    // one command.
    if (!m_ui->c3024->Value())
        return;
    m_ui->c3024->SetValue(false);
    ShowResultMessage(SendTrialCommand(m_data, kOtherCommand, 1), kCommandFailedId);
}

void CTrialOtherDlg::OnWrite() {
    // Only the value the box shows as a whole number is written.
    const std::optional<double> typed =
        TakeTypedNumber(m_ui->c3037, {.minimum = kMinValue, .maximum = kMaxValue});
    if (!typed)
        return;
    const int value = static_cast<int>(*typed);
    ShowResultMessage(WriteParameters(m_data, kValueGroup, kValueNumber, 1, &value), kWriteFailedId);
}
