/*
 * Lets the user pick a servo type by tab and then a document function from a list. The constructor
 * loads a table of which function is offered for which type, then builds the tabs and the list. A
 * tab change sets the type and refills the list; an item change sets the function and enables OK.
 * The state of the OK button thus stands for "a function is chosen", and accept relies on it.
 */
#include "FileNewDlg.h"
#include "ui_D10243.h"

#include "AppHost.h"
#include "ConfigFiles.h"
#include "DocTemplate.h"
#include "LanguagePack.h"
#include "MessageBox.h"

#include <QPushButton>

#include <algorithm>

namespace {
constexpr unsigned kNoServoTypeId = 23065;
constexpr unsigned kDescriptionBeforeId = 15432;
constexpr unsigned kDescriptionAfterId = 15433;
} // namespace

CUieFileNewDlg::CUieFileNewDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D10243>()) {
    m_ui->setupUi(this);
    m_ui->buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("c1"));
    m_ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("c2"));

    // The configured counts are held to the table and to the servo types that exist.
    m_functionCount = std::clamp(ReadMainIniInt("SrvFunction", "NumofFunction", 3), 0, kMaxFunctions);
    m_typeCount = ReadNumOfServo(1);
    // One row per function, one column per servo type, at full size whatever the configured
    // counts. Cells not read stay 0, which FillFunctionList takes as not offered.
    m_availability.assign(static_cast<std::size_t>(kMaxFunctions * kAvailabilityTypes), 0);
    // The key puts the type before the function: type 2 with function 1 is read from "Servo21"
    // into row 1, column 2.
    for (int j = 0; j < m_functionCount; ++j)
        for (int i = 0; i < m_typeCount; ++i)
            m_availability[static_cast<std::size_t>(j * kAvailabilityTypes + i)] =
                ReadMainIniInt("SrvFunction", "Servo" + std::to_string(i) + std::to_string(j), 0);

    connect(m_ui->c11367, &QTabBar::currentChanged, this, &CUieFileNewDlg::OnTabChanged);
    connect(m_ui->c11001, &QListWidget::currentItemChanged, this, &CUieFileNewDlg::OnItemChanged);
    connect(m_ui->c11001, &QListWidget::itemActivated, this, [this] {
        if (m_ui->buttons->button(QDialogButtonBox::Ok)->isEnabled())
            accept();
    });
    // The tabs come first, because they settle the servo type by which the list is filtered.
    FillTabs();
    FillFunctionList();
}

CUieFileNewDlg::~CUieFileNewDlg() = default;

int CUieFileNewDlg::Availability(int function, int servoType) const {
    if (function < 0 || function >= kMaxFunctions || servoType < 0 || servoType >= kAvailabilityTypes)
        return 0;
    return m_availability[static_cast<std::size_t>(function * kAvailabilityTypes + servoType)];
}

void CUieFileNewDlg::FillTabs() {
    // The first tab added becomes current at once. Unblocked, that would run OnTabChanged before
    // `m_tabTypes` has its entry and set the servo type to -1.
    const QSignalBlocker block(m_ui->c11367);
    m_tabTypes.clear();
    for (int i = 0; i < AppHost().GetNumOfServo(); ++i) {
        std::string name;
        int enabled = 0;
        if (AppHost().GetServoType(i, &name, &enabled) && enabled) {
            if (m_servoType < 0)
                m_servoType = i;
            m_ui->c11367->addTab(QString::fromStdString(name));
            // Maps the tab index to the servo type, as disabled types get no tab: with types 0 and
            // 2 enabled, tab 1 stands for type 2.
            m_tabTypes.push_back(i);
        }
    }
    if (m_tabTypes.empty()) {
        platform::MessageBoxRequest request;
        request.text = platform::resString(kNoServoTypeId);
        request.caption = platform::resString(57344u);
        request.icon = QMessageBox::Warning;
        platform::showMessageBox(this, request);
    }
}

void CUieFileNewDlg::FillFunctionList() {
    m_function = 0;
    // Switched off before any return below, so a refilled or empty list cannot be accepted until
    // an item is chosen.
    m_ui->buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    // Keeps changes of the current item during the refill from reaching OnItemChanged, which would
    // enable OK for an item the user did not choose.
    const QSignalBlocker block(m_ui->c11001);
    m_ui->c11001->clear();
    if (m_servoType < 0)
        return;
    m_kind = m_servoType == 0 ? 1 : 0;
    for (int j = 0; j < m_functionCount; ++j) {
        const int value = Availability(j, m_servoType);
        if (value == 0)
            continue;
        const CUieDocTemplate* docTemplate = AppHost().FindTemplate(
            [j](const CUieDocTemplate& candidate) { return candidate.GetKind().fileNewFunction == j; });
        if (!docTemplate)
            continue;
        // 1 and 4: offered only while no document of the kind is open.
        if ((value == 1 || value == 4) && docTemplate->HasDocument())
            continue;
        auto* item =
            new QListWidgetItem(QIcon(docTemplate->GetKind().fileNewIcon),
                                docTemplate->GetDocString(CUieDocTemplate::fileNewName), m_ui->c11001);
        // Skipped functions make the row differ from the function number, so the item carries the
        // number itself.
        item->setData(Qt::UserRole, j);
    }
    m_ui->c11001->setCurrentItem(nullptr);
}

void CUieFileNewDlg::OnTabChanged(int tab) {
    // An index without a tab, such as -1, gives type -1, and FillFunctionList then leaves the list
    // empty.
    m_servoType = tab >= 0 && tab < static_cast<int>(m_tabTypes.size())
                      ? m_tabTypes[static_cast<std::size_t>(tab)]
                      : -1;
    m_ui->c11002->clear();
    FillFunctionList();
}

void CUieFileNewDlg::OnItemChanged() {
    const QListWidgetItem* item = m_ui->c11001->currentItem();
    if (!item)
        return;
    m_function = item->data(Qt::UserRole).toInt();
    m_ui->buttons->button(QDialogButtonBox::Ok)->setEnabled(true);
    m_ui->c11002->setText(platform::resString(kDescriptionBeforeId) + item->text() +
                          platform::resString(kDescriptionAfterId));
}

void CUieFileNewDlg::accept() {
    // Accepting by another way than the OK button is held to the same condition.
    if (!m_ui->buttons->button(QDialogButtonBox::Ok)->isEnabled())
        return;
    QDialog::accept();
}
