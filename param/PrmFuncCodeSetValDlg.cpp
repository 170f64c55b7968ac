#include "PrmFuncCodeSetValDlg.h"
#include "ui_D30724.h"

#include "Beep.h"
#include "Cindral.h"
#include "DriveCommand.h"
#include "Drivecall.h"
#include "MessageHelpers.h"
#include "NumberText.h"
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

#include <cstring>
#include <functional>
#include <limits>
#include <string>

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
    NumberField field;
    field.hexadecimal = CPrmDataSet::IsHexEntry(entry);
    // More decimals than the entry shows are taken: the value is then shown,
    // and taken, rounded through the entry's format.
    field.decimals = NumberField::kAnyDecimals;
    const std::optional<double> read = ReadTypedNumber(text, field);
    *value = read.value_or(0);
    return read.has_value();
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
