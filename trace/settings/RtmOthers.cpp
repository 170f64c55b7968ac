/*
 * Loads the sampling choice, trigger split and save option from the host's working records when
 * the page opens and writes them back at the sheet's OK. In between, m_preTrigger is the one count
 * behind both the slider and the edit: the handler of either control stores it and updates the
 * other. OnInitPage has to run before the rest, since the limits used by the handlers and by OnOK
 * derive from the m_maxPost it sets.
 */
#include "RtmOthers.h"
#include "ui_D10395.h"

#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "TraceLineColorDlg.h"
#include "TraceParamFields.h"
#include "TraceSettingsHost.h"

#include <QEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int kSamplingChoices = 8;
// The sampling code of choice k is k + 3; without a choice the drive gets 6.
constexpr int kSamplingCodeOffset = 3;
constexpr int kSamplingCodeNone = 6;

// The config and the parameter record carry the same count, so both are set together here and
// cannot drift apart.
void WritePostTrigger(CTraceSettingsHost& host, int samples) {
    host.WorkingConfig().PostTrigger = static_cast<std::int16_t>(samples);
    wavetap::SetField(host.WorkingParam(), wavetap::trace_field::psttrg, static_cast<std::uint32_t>(samples));
}

} // namespace

CRtmOthers::CRtmOthers(CTraceSettingsHost& host, QWidget* parent)
    : CUieSheetPage(kTemplateId, 0, parent), m_ui(std::make_unique<Ui::D10395>()), m_host(host) {
    SetupTemplate(*m_ui);
    // A minus sign and numbers that are too large can be typed, so that OnPreTriggerEdited can
    // answer them with the permitted range.
    m_ui->c13206->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this));
    m_ui->c13206->installEventFilter(this);
    connect(m_ui->c13206, &QLineEdit::textEdited, this, &CRtmOthers::OnPreTriggerEdited);
    connect(m_ui->c13205, &QSlider::valueChanged, this, &CRtmOthers::OnSliderMoved);
    connect(m_ui->c2633, &QPushButton::clicked, this, &CRtmOthers::OnGridStyle);
}

CRtmOthers::~CRtmOthers() = default;

void CRtmOthers::OnInitPage() {
    m_maxPost = m_host.TriggerSamples() - 1;
    const int maxPre = MaxPreTrigger();
    m_ui->c2673->setText(QString::number(maxPre));
    {
        // A new range may move the slider's value, which would otherwise reach OnSliderMoved and
        // replace m_preTrigger. The range must also precede ShowPreTrigger, because the slider
        // clamps what it is given.
        const QSignalBlocker quiet(m_ui->c13205);
        m_ui->c13205->setRange(0, maxPre);
    }
    const int sampling = m_host.WorkingConfig().SamplingIndex;
    m_ui->c11616->setCurrentIndex(sampling >= 0 && sampling < m_ui->c11616->count() ? sampling : -1);

    // With 1000 triggered samples M is 999: a stored T of 499 shows as P = 999 - 499 - 1 = 499,
    // and OnOK turns it back into 499. A stored T of 999 shows as P = 0 and becomes 998 at OK.
    const int post = std::min<int>(m_host.WorkingConfig().PostTrigger, m_maxPost);
    WritePostTrigger(m_host, post);
    // A post-trigger count of M leaves no sample before the trigger.
    m_preTrigger = std::clamp(m_maxPost - post - 1, 0, maxPre);
    ShowPreTrigger();

    (m_host.WorkingConfig().SaveWindowOnly == 1 ? m_ui->c11911 : m_ui->c11910)->setChecked(true);
    m_ui->c2647->setChecked(true);
}

void CRtmOthers::ShowPreTrigger() {
    const QSignalBlocker quiet(m_ui->c13205);
    m_ui->c13205->setValue(m_preTrigger);
    m_ui->c13206->setText(QString::number(m_preTrigger));
}

void CRtmOthers::OnPreTriggerEdited(const QString& text) {
    bool number = false;
    const long long typed = text.toLongLong(&number);
    if (!number)
        return; // empty, or a sign still waiting for its digits
    const int maxPre = MaxPreTrigger();
    const long long held = std::clamp<long long>(typed, 0, maxPre);
    if (held != typed) {
        ShowMessageText(
            platform::langText("Enter a number of samples from 0 to %1.", "请输入 0 到 %1 之间的采样数。")
                .arg(maxPre),
            QMessageBox::Ok, QMessageBox::Warning);
        m_ui->c13206->setText(QString::number(held));
    }
    m_preTrigger = static_cast<int>(held);
    // Without the blocker OnSliderMoved would rewrite the edit during typing, turning "007" into
    // "7" under the cursor.
    const QSignalBlocker quiet(m_ui->c13205);
    m_ui->c13205->setValue(m_preTrigger);
}

bool CRtmOthers::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->c13206 && event->type() == QEvent::FocusOut) {
        // What is left in the edit is what the slider and the page keep.
        bool number = false;
        const long long typed = m_ui->c13206->text().toLongLong(&number);
        if (number)
            m_preTrigger = static_cast<int>(std::clamp<long long>(typed, 0, MaxPreTrigger()));
        // Text that does not parse, such as a lone minus, is replaced by the last count kept.
        ShowPreTrigger();
    }
    return CUieSheetPage::eventFilter(watched, event);
}

void CRtmOthers::OnSliderMoved(int value) {
    m_preTrigger = value;
    m_ui->c13206->setText(QString::number(value));
}

void CRtmOthers::OnGridStyle() {
    // The plot takes the edited grid at the sheet's OK.
    SScopeStyles& styles = m_host.LineStyles();
    TraceLineStyle& grid = styles[static_cast<std::size_t>(m_ui->c2647->isChecked() ? kScopeHorizontalGrid
                                                                                    : kScopeVerticalGrid)];
    CTraceLineColorDlg dialog(this, &grid);
    dialog.DoModal();
}

void CRtmOthers::OnOK() {
    const int sampling = m_ui->c11616->currentIndex();
    m_host.WorkingConfig().SamplingIndex = static_cast<std::int16_t>(sampling);
    // Choices 0 to 7 become codes 3 to 10. With nothing selected the config keeps -1, which
    // OnInitPage shows as no selection again.
    wavetap::SetField(m_host.WorkingParam(), wavetap::trace_field::smpltsel,
                      static_cast<std::uint32_t>(sampling >= 0 && sampling < kSamplingChoices
                                                     ? sampling + kSamplingCodeOffset
                                                     : kSamplingCodeNone));
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined for
    // reversed bounds.
    WritePostTrigger(m_host, std::clamp(m_maxPost - m_preTrigger - 1, 0, std::max(m_maxPost, 0)));
    wavetap::SetField(m_host.WorkingParam(), wavetap::trace_field::trgandor, 0);
    m_host.WorkingConfig().PrintTag = 0;
    m_host.WorkingConfig().SaveWindowOnly = m_ui->c11911->isChecked() ? 1 : 0;
}
