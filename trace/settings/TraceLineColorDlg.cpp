/*
 * Edits a working copy of one line's colour, pen style and width, and stores it in the caller's
 * record only in accept. The constructor copies the record before OnInitDialog brings the values
 * into range and fills the controls. From then on the two lists hold the chosen style and width,
 * and the handlers keep the width at 1 pixel while a style other than solid is selected.
 */
#include "TraceLineColorDlg.h"
#include "ui_D333.h"

#include "ColorDialog.h"
#include "TraceLineStyle.h"

#include <QFontInfo>

#include <algorithm>

namespace {
constexpr int kLastPenStyle = 4;
constexpr int kMaxWidth = 6;
} // namespace

CTraceLineColorDlg::CTraceLineColorDlg(QWidget* parent, TraceLineStyle* record)
    : QDialog(parent), m_ui(std::make_unique<Ui::D333>()), m_record(record) {
    if (record) {
        m_color = record->color;
        m_penStyle = record->penStyle;
        m_width = record->width;
    }
    m_ui->setupUi(this);
    connect(m_ui->c2665, &QPushButton::clicked, this, &CTraceLineColorDlg::OnColorClicked);
    connect(m_ui->c11031, &QComboBox::activated, this, &CTraceLineColorDlg::OnStyleChanged);
    connect(m_ui->c11032, &QComboBox::activated, this, &CTraceLineColorDlg::OnWidthChanged);
    connect(m_ui->c1, &QPushButton::clicked, this, &CTraceLineColorDlg::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &CTraceLineColorDlg::reject);
    OnInitDialog();
}

CTraceLineColorDlg::~CTraceLineColorDlg() = default;

void CTraceLineColorDlg::OnInitDialog() {
    m_ui->c2665->SetColor(m_color);
    // A style the list does not hold is shown, and kept, as solid.
    if (m_penStyle < 1 || m_penStyle > kLastPenStyle)
        m_penStyle = 0;
    m_ui->c11031->SetCurSel(m_penStyle);
    m_ui->c11031->SetMode(CComboBoxEn::kStyleSamples);
    m_ui->c11031->SetPenStyle(m_penStyle);
    m_ui->c11032->SetMode(CComboBoxEn::kWidthSamples);
    // The width samples are drawn solid whatever style is chosen, as only solid lines can have
    // these widths.
    m_ui->c11032->SetPenStyle(0);
    const int itemHeight = QFontInfo(font()).pixelSize() + 2;
    m_ui->c11031->SetItemHeight(itemHeight);
    m_ui->c11032->SetItemHeight(itemHeight);
    if (m_penStyle >= 1) {
        // Wider pens draw only solid lines.
        m_width = 1;
        m_ui->c11032->SetCurSel(0);
        EnableWidth(false);
    } else {
        // List entry k stands for k + 1 pixels: a width of 9 is held at 6 and selects entry 5, and
        // a width of 0 becomes 1 and selects entry 0. The record itself stays unchanged until OK.
        m_width = std::clamp(m_width, 1, kMaxWidth);
        m_ui->c11032->SetCurSel(m_width - 1);
        EnableWidth(true);
    }
}

void CTraceLineColorDlg::EnableWidth(bool enable) {
    m_ui->c2639->setEnabled(enable);
    m_ui->c11032->setEnabled(enable);
}

void CTraceLineColorDlg::OnColorClicked() {
    const std::optional<platform::COLORREF> chosen = platform::showColorDialog(this, m_color);
    if (!chosen)
        return;
    m_color = *chosen;
    m_ui->c2665->SetColor(m_color);
}

// Returning to solid enables the width list but does not bring back an earlier width; it stays at
// the 1 pixel set for the other style.
void CTraceLineColorDlg::OnStyleChanged(int item) {
    m_penStyle = item;
    if (m_penStyle >= 1) {
        m_ui->c11032->SetCurSel(0);
        EnableWidth(false);
    } else {
        EnableWidth(true);
    }
}

void CTraceLineColorDlg::OnWidthChanged(int item) {
    if (item >= 1 && m_ui->c11031->GetCurSel() >= 1)
        m_ui->c11032->SetCurSel(0);
}

// The lists are read here because OnWidthChanged does not update m_width. The record is filled
// before the base call ends the dialog, so it is current when DoModal returns.
void CTraceLineColorDlg::accept() {
    m_penStyle = m_ui->c11031->GetCurSel();
    m_width = m_ui->c11032->GetCurSel() + 1;
    if (m_record) {
        m_record->color = m_color;
        m_record->penStyle = m_penStyle;
        m_record->width = m_width;
    }
    QDialog::accept();
}
