/*
 * Takes the path of a parameter file, typed or browsed for, and has prmcompare::CompareWithFile
 * compare it. The result goes to a window pointer that the holder of this page supplies through a
 * slot; slot and view are set after construction and before the first compare.
 */
#include "UieFileCmpPage.h"
#include "ui_D10147.h"

#include "LanguagePack.h"
#include "OkCancelPage.h"
#include "PrmCompDlg.h"
#include "UieCmpExecDlg.h"

namespace {
constexpr unsigned kIntroId = 19011;
} // namespace

CUieFileCmpPage::CUieFileCmpPage(const QString& /*folder*/, int kind, QWidget* parent)
    : CUieScalableDlg(kTemplateId, parent), m_ui(std::make_unique<Ui::D10147>()), m_nKind(kind) {
    SetupTemplate(*m_ui);
    setWindowFlags(Qt::Widget); // a page inside its parent, not a window
    // Focus given to the page lands in the path field.
    setFocusProxy(m_ui->c11017);
    m_ui->c11010->setText(platform::resString(kIntroId));
    connect(m_ui->c2377, &QPushButton::clicked, this, &CUieFileCmpPage::OnBrowse);
    connect(m_ui->c11011, &QPushButton::clicked, this, &CUieFileCmpPage::OnCompare);
}

CUieFileCmpPage::~CUieFileCmpPage() = default;

void CUieFileCmpPage::OnBrowse() {
    const QString path =
        prmcompare::BrowseParameterFile(this, QStringLiteral("Function Code File(*.FPD)|*.FPD||"));
    // An empty path leaves the text in the field as it was.
    if (!path.isEmpty())
        m_ui->c11017->setText(path);
}

void CUieFileCmpPage::OnCompare() {
    const QString path = m_ui->c11017->text();
    // Without a slot this local pointer gives the reference something to bind to; it ends with the
    // call.
    QPointer<CUieCmpExecDlg> none;
    QPointer<CUieCmpExecDlg>& window = m_resultWindow ? m_resultWindow() : none;
    if (!prmcompare::CompareWithFile(path, window, m_nKind, m_pView))
        m_ui->c11011->setFocus();
}

void CUieFileCmpPage::OnCancel() {
    FocusPageHolder(this);
}

void CUieFileCmpPage::RepositionControls() {
    for (const int id : {11010, 11452, 11011, 2377})
        MoveControl(id, scalable::kFixed);
    MoveControl(11017, scalable::kStretchRight);
}
