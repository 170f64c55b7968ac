/*
 * Offers the enabled servo types as models for a new position table and leaves the drive list and
 * the connection table to the base class. OnInitDialog fills the model list and m_modelMap side by
 * side, so that accept can turn the chosen list index into a position-table kind.
 */
#include "UieFileAmpPdcDlg.h"

#include "TovrelApp.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <string>

CUieFileAmpPdcDlg::CUieFileAmpPdcDlg(QWidget* parent) : CUieFileAmpBase(parent) {
    connect(ModelList(), &QComboBox::activated, this, [this](int index) { m_nListedModel = index; });
}

CUieFileAmpPdcDlg::~CUieFileAmpPdcDlg() = default;

int CUieFileAmpPdcDlg::PositionKindOfServoType(int type) {
    // Types 0, 1 and 2 give the kinds 1, 0 and 0.
    return type == 0 ? 1 : 0;
}

void CUieFileAmpPdcDlg::OnInitDialog() {
    CUieFileAmpBase::OnInitDialog();
    for (int type = 0; type < theApp.GetNumOfServo(); ++type) {
        std::string name;
        int enabled = 0;
        // A type left out gets neither an item nor a map entry, so the two stay in step. With type
        // 0 disabled and type 1 enabled, list index 0 is type 1 and maps to kind 0.
        if (theApp.GetServoType(type, &name, &enabled) && enabled) {
            ModelList()->addItem(QString::fromStdString(name));
            m_modelMap.push_back(PositionKindOfServoType(type));
        }
    }
    ModelList()->setCurrentIndex(0);
    m_nListedModel = ModelList()->currentIndex();
    ModelList()->setEnabled(false);
    OptionsButton()->setEnabled(false);
    OptionsButton()->hide();
}

void CUieFileAmpPdcDlg::OnSourceRadio(int source) {
    ModelList()->setEnabled(source == Model);
    // The drive radio gives the drive list back, as the parameter dialog does.
    if (source == Model)
        DriveList()->setEnabled(false);
    else if (source == Drive)
        DriveList()->setEnabled(true);
}

void CUieFileAmpPdcDlg::accept() {
    const int source = CheckedSource();
    const int index = ModelList()->currentIndex();
    // An empty list has index -1, and m_nKind then keeps its value.
    if (index >= 0 && index < static_cast<int>(m_modelMap.size()))
        m_nKind = m_modelMap[static_cast<std::size_t>(index)];
    if (TakeSource(source))
        QDialog::accept();
}
