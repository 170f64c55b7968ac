#include "PrmFuncCodeSetValDlg.h"
#include "ui_D30724.h"

#include "Beep.h"
#include "Cindral.h"
#include "DriveCommand.h"
#include "Drivecall.h"
#include "MessageHelpers.h"
#include "ParaSetRecord.h"
#include "ParamCodeText.h"
#include "PrmChartHost.h"
#include "PrmDataSet.h"
#include "UpDownControl.h"
#include "ValueFormat.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <functional>
#include <string>
#include <system_error>

namespace {

// The drive's answers are shown in these fixed texts whatever the language.
const QString kReadErrorText = QStringLiteral("参数读取错误！");
const QString kWriteErrorText = QStringLiteral("参数写入错误！");

// The library's step selectors: a step down and a step up.
constexpr double kStepDownSelector = 1.0;
constexpr double kStepUpSelector = 2.0;

// Only the step and the information word are wanted from the library.
constexpr int kStepOnly = -1;

void ShowFixedBox(const QString& text) {
    ShowMessageText(text, QMessageBox::Ok, QMessageBox::NoIcon);
}

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The leading hexadecimal number of `text` ("0x" optional); 0 when it does
// not start with a hexadecimal digit. Beyond 32 bits it stays at 0xFFFFFFFF.
double LeadingHexNumber(const std::string& text) {
    std::size_t i = 0;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        i = 2;
    std::uint64_t word = 0;
    for (; i < text.size() && IsHexDigit(text[i]); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        word = std::min<std::uint64_t>(
            word * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10), 0xFFFFFFFFu);
    }
    return static_cast<double>(word);
}

// The leading decimal number of `text` in the C locale: blanks, a sign,
// digits with a point, an exponent; 0 when there is none. Beyond what a
// double holds it is the largest double (or 0 for a tiny one).
double LeadingDecimalNumber(const std::string& text) {
    const auto digitAt = [&text](std::size_t i) {
        return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    };
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const std::size_t first = i;
    while (digitAt(i))
        ++i;
    if (i < text.size() && text[i] == '.' && (digitAt(i + 1) || i > first))
        for (++i; digitAt(i);)
            ++i;
    if (i == first)
        return 0;
    bool tiny = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t e = i + 1;
        const bool minus = e < text.size() && text[e] == '-';
        if (e < text.size() && (text[e] == '-' || text[e] == '+'))
            ++e;
        if (digitAt(e)) {
            tiny = minus;
            for (i = e; digitAt(i);)
                ++i;
        }
    }
    double number = 0;
    if (std::from_chars(text.data() + first, text.data() + i, number).ec == std::errc::result_out_of_range)
        number = tiny ? 0 : DBL_MAX;
    return negative ? -number : number;
}

} // namespace

CPrmFuncCodeSetValDlg::LinkCalls CPrmFuncCodeSetValDlg::LibraryCalls() {
    return {&openStation, &readPara, &writePara, &checkReply, &Onc_Net_Close};
}

CPrmFuncCodeSetValDlg::LinkCalls& CPrmFuncCodeSetValDlg::DriveCalls() {
    static LinkCalls calls = LibraryCalls();
    return calls;
}

CPrmFuncCodeSetValDlg::CPrmFuncCodeSetValDlg(QWidget* parent, CPrmChartHost* view, CPrmDataSet* set,
                                             SPrdPara_Entry* entry, CPrmEditDoc* document)
    : QDialog(parent), m_ui(std::make_unique<Ui::D30724>()), m_pView(view), m_pDataSet(set), m_pEntry(entry),
      m_pDocument(document) {
    m_ui->setupUi(this);
    connect(m_ui->c2986, &QPushButton::clicked, this, &CPrmFuncCodeSetValDlg::OnReadDrive);
    connect(m_ui->c2987, &QPushButton::clicked, this, &CPrmFuncCodeSetValDlg::OnWriteDrive);
    connect(m_ui->c1, &QPushButton::clicked, this, &CPrmFuncCodeSetValDlg::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &CPrmFuncCodeSetValDlg::reject);
    m_ui->c2380->installEventFilter(this);
    // The spin keeps the control's default range, 100..0, so its up arrow
    // (and Up in the box) gives −1, which raises the value.
    m_ui->c2381->setBuddy(m_ui->c2380);
    connect(
        m_ui->c2381, &platform::UpDownControl::deltaPos, this,
        [this](platform::UpDownDelta* change) { OnSpinDeltaPos(change->delta); }, Qt::DirectConnection);

    // OnInitDialog: the entry's value, its text and its label.
    if (m_pEntry) {
        m_dValue = CPrmDataSet::GetEntryValue(*m_pEntry);
        m_strValueText = FormatValue(*m_pEntry, m_dValue);
        m_strCodeLabel = QString::fromStdString(MakeFunctionCodeName(
            std::string(m_pEntry->code, strnlen(m_pEntry->code, sizeof m_pEntry->code))));
    }
    m_ui->c2380->setText(m_strValueText);
    m_ui->c2382->setText(m_strCodeLabel);
    m_ui->c2380->selectAll();
    m_ui->c2380->setFocus();
}

CPrmFuncCodeSetValDlg::~CPrmFuncCodeSetValDlg() = default;

void CPrmFuncCodeSetValDlg::GetResult(QString* text, double* value) const {
    if (text)
        *text = m_strValueText;
    if (value)
        *value = m_dValue;
}

QString CPrmFuncCodeSetValDlg::FormatValue(const SPrdPara_Entry& entry, double value) {
    if (CPrmDataSet::IsHexEntry(entry))
        return CPrmDataSet::HexText(value);
    // QString's printf formats numbers in the C locale.
    return QString::asprintf(CPrmDataSet::GetEntryValueFormat(entry, value).toLatin1().constData(), value);
}

bool CPrmFuncCodeSetValDlg::ParseValue(const SPrdPara_Entry& entry, const QString& text, double* value) {
    const std::string bytes = text.toStdString();
    if (CPrmDataSet::IsHexEntry(entry)) {
        *value = LeadingHexNumber(bytes);
        return true;
    }
    if (bytes == "-") {
        *value = 0;
        return false;
    }
    *value = LeadingDecimalNumber(bytes);
    return true;
}

double CPrmFuncCodeSetValDlg::RoundThroughFormat(const SPrdPara_Entry& entry, double value) {
    double rounded = 0;
    static_cast<void>(ParseValue(entry, FormatValue(entry, value), &rounded));
    return rounded;
}

CPrmFuncCodeSetValDlg::Outcome CPrmFuncCodeSetValDlg::LimitToRange(const SPrdPara_Entry& entry,
                                                                   double value) {
    Outcome outcome{true, value, 0};
    if (outcome.value > entry.maximum) {
        outcome.value = entry.maximum;
        ++outcome.beeps;
    }
    if (outcome.value < entry.minimum) {
        outcome.value = entry.minimum;
        ++outcome.beeps;
    }
    return outcome;
}

CPrmFuncCodeSetValDlg::Outcome CPrmFuncCodeSetValDlg::LeaveEditRule(const SPrdPara_Entry& entry,
                                                                    const QString& text) {
    double parsed = 0;
    if (entry.displayFormat == 0 || !ParseValue(entry, text, &parsed))
        return {false, 0, 1};
    return LimitToRange(entry, parsed);
}

CPrmFuncCodeSetValDlg::Outcome
CPrmFuncCodeSetValDlg::SpinRule(const SPrdPara_Entry& entry, const QString& text, double working, int delta) {
    double parsed = 0;
    if (entry.displayFormat == 0 || !ParseValue(entry, text, &parsed))
        return {false, working, 1};
    double step = delta < 0 ? kStepDownSelector : kStepUpSelector;
    int raw = 0;
    // Without a step there is nothing to step by.
    if (convertParaValue(entry.valueFormat, 0, nullptr, working, &raw, nullptr, &step, nullptr, 0, kStepOnly,
                         0) != 0)
        return {false, working, 1};
    return LimitToRange(entry, working - delta * step);
}

QString CPrmFuncCodeSetValDlg::EditText() const {
    return m_ui->c2380->text();
}

void CPrmFuncCodeSetValDlg::ShowValue(double value) {
    m_dValue = value;
    m_strValueText = FormatValue(*m_pEntry, value);
    m_ui->c2380->setText(m_strValueText);
}

void CPrmFuncCodeSetValDlg::Beep(int count) {
    for (int i = 0; i < count; ++i)
        platform::beep();
}

bool CPrmFuncCodeSetValDlg::WithStation(const std::function<bool(const LinkCalls&, int station)>& exchange) {
    const LinkCalls calls = DriveCalls();
    const int station = m_pView->GetConnectionKNo();
    return RunDriveCommand([&calls, station, &exchange] {
        int handle = 0;
        // Nothing to close after a failed open; once open, closed whatever
        // the exchange gave.
        if (calls.openStation(station, &handle) != 0)
            return false;
        const bool done = exchange(calls, station);
        calls.closeStation(handle);
        return done;
    });
}

void CPrmFuncCodeSetValDlg::OnReadDrive() {
    if (!m_pEntry || !m_pView)
        return;
    int raw = 0;
    const QPointer<CPrmFuncCodeSetValDlg> self(this);
    const bool read = WithStation([group = m_pEntry->group, number = m_pEntry->number,
                                   notation = m_pEntry->notation, &raw](const LinkCalls& calls, int station) {
        return calls.readPara(station, group, number, 1, &notation, nullptr, &raw) == 0;
    });
    if (!self)
        return;
    // A raw value the format cannot show is not shown.
    double value = 0;
    if (!read || convertParaValue(m_pEntry->valueFormat, raw, &value, 0, nullptr, nullptr, nullptr, nullptr,
                                  0, 0, 0) != 0) {
        ShowFixedBox(kReadErrorText);
        return;
    }
    ShowValue(value);
}

void CPrmFuncCodeSetValDlg::OnWriteDrive() {
    if (!m_pEntry || !m_pView)
        return;
    // The working value goes to the drive, not the text typed since; a value
    // without a raw value sends nothing.
    int raw = 0;
    const bool written =
        convertParaValue(m_pEntry->valueFormat, 0, nullptr, m_dValue, &raw, nullptr, nullptr, nullptr, 0, 0,
                         0) == 0 &&
        WithStation([group = m_pEntry->group, number = m_pEntry->number, notation = m_pEntry->notation,
                     raw](const LinkCalls& calls, int station) {
            unsigned char reply[4] = {};
            return calls.writePara(station, group, number, 1, &notation, reply, &raw) == 0 &&
                   calls.checkReply(reply) == 0;
        });
    // The drive's answer is told even when the dialog is gone.
    if (!written)
        ShowFixedBox(kWriteErrorText);
}

void CPrmFuncCodeSetValDlg::OnSpinDeltaPos(int delta) {
    if (!m_pEntry)
        return;
    const Outcome outcome = SpinRule(*m_pEntry, EditText(), m_dValue, delta);
    Beep(outcome.beeps);
    if (outcome.taken)
        ShowValue(outcome.value);
}

void CPrmFuncCodeSetValDlg::OnEditKillFocus() {
    if (!m_pEntry)
        return;
    const Outcome outcome = LeaveEditRule(*m_pEntry, EditText());
    Beep(outcome.beeps);
    if (outcome.taken)
        ShowValue(outcome.value);
}

void CPrmFuncCodeSetValDlg::accept() {
    if (!m_pEntry) {
        QDialog::accept();
        return;
    }
    // OK takes the box as leaving it does: a value within the range, and a
    // text that is no value keeps the dialog open. An entry without display
    // format has no range check.
    const QString text = EditText();
    double parsed = 0;
    if (!ParseValue(*m_pEntry, text, &parsed)) {
        Beep(1);
        return;
    }
    const Outcome outcome =
        m_pEntry->displayFormat == 0 ? Outcome{true, parsed, 0} : LimitToRange(*m_pEntry, parsed);
    Beep(outcome.beeps);
    ShowValue(outcome.value);
    m_bEnding = true;
    QDialog::accept();
}

bool CPrmFuncCodeSetValDlg::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the box within the dialog takes its text; a box over the
    // dialog, or the dialog ending, leaves it as it is.
    if (watched == m_ui->c2380 && event->type() == QEvent::FocusOut && isVisible() && !m_bEnding) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            OnEditKillFocus();
    }
    return QDialog::eventFilter(watched, event);
}
