/*
 * Runs the choice of a source that the derived dialogs share. The first show fills the drive list
 * from the connection table; from then on m_nListedDrive and the table's connection number move
 * together when the user picks another entry. A pick is stored at once and taken back when the
 * store fails. On OK a derived class passes the checked source to TakeSource, which stores the
 * table before it takes the source over.
 */
#include "UieFileAmpBase.h"

#include "ConnectionEntryText.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "WaitCursor.h"
#include "ui_D10167.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {
constexpr unsigned kDriveCaptionId = 10838;
constexpr unsigned kStationBusyId = 10807;
constexpr unsigned kListNotWrittenId = 10804;
constexpr unsigned kNoRadioId = 14186;
constexpr int kEntries = 32;
} // namespace

CUieFileAmpBase::CUieFileAmpBase(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D10167>()) {
    m_ui->setupUi(this);
    for (int source : {Model, File, Drive})
        connect(SourceRadio(source), &QRadioButton::clicked, this, [this, source] { OnSourceRadio(source); });
    connect(m_ui->c2343, &QComboBox::activated, this, &CUieFileAmpBase::OnSelChangeDrive);
}

CUieFileAmpBase::~CUieFileAmpBase() = default;

QComboBox* CUieFileAmpBase::ModelList() const {
    return m_ui->c2342;
}

QComboBox* CUieFileAmpBase::DriveList() const {
    return m_ui->c2343;
}

QPushButton* CUieFileAmpBase::OptionsButton() const {
    return m_ui->c2560;
}

QRadioButton* CUieFileAmpBase::SourceRadio(int source) const {
    switch (source) {
    case Model:
        return m_ui->c11069;
    case File:
        return m_ui->c11070;
    case Drive:
        return m_ui->c11071;
    default:
        return nullptr;
    }
}

void CUieFileAmpBase::showEvent(QShowEvent* event) {
    // Set up on the first show because a virtual call in the constructor would not reach the
    // derived OnInitDialog. The flag keeps a later show from filling the lists a second time.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CUieFileAmpBase::OnInitDialog() {
    if (QRadioButton* radio = SourceRadio(m_nSource))
        radio->setChecked(true);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_ui->c11068->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size));
    FillDriveList();
    m_ui->c11071->setText(platform::resString(kDriveCaptionId));
}

int CUieFileAmpBase::CheckedSource() const {
    for (int source : {Model, File, Drive})
        if (SourceRadio(source)->isChecked())
            return source;
    return -1;
}

bool CUieFileAmpBase::StoreConnections() {
    if (m_connections.writeData() == 0)
        return true;
    ShowInfoMessage(kListNotWrittenId);
    return false;
}

bool CUieFileAmpBase::TakeSource(int source) {
    // The store comes before the check of the source, so a failed store leaves m_nSource as it was
    // and the dialog open even when no radio is checked.
    if (!StoreConnections())
        return false;
    if (source < 0) {
        ShowInfoMessage(kNoRadioId);
        reject();
        return false;
    }
    m_nSource = source;
    return true;
}

void CUieFileAmpBase::FillDriveList() {
    QComboBox* list = m_ui->c2343;
    const QSignalBlocker block(list);
    list->clear();
    // A list that cannot be read leaves the table empty: no drive to offer.
    static_cast<void>(m_connections.readData());
    // Read once, because the loop changes the connection number while its test must keep seeing
    // the stored one. With 0 stored and entries 2 and 5 listed, both match in turn and 5 ends up
    // current at list index 1; with 2 stored, 2 stays current at index 0.
    const int current = m_connections.getConnectionNo();
    m_nListedDrive = -1;
    for (int entry = 1; entry <= kEntries; ++entry) {
        stConnectedSet record{};
        // Skipped entries make list index and entry number differ, so the entry is later read back
        // from the item text.
        if (m_connections.getInformation(entry, &record) != 0 || record.inUse == 0 || record.station == 0)
            continue;
        list->addItem(ConnectionEntryText(m_connections, entry, record));
        // Without a current entry the last one listed becomes current.
        if (entry == current || current == 0) {
            m_nListedDrive = list->count() - 1;
            list->setCurrentIndex(m_nListedDrive);
            m_connections.setConnectionNo(entry);
        }
    }
    // Also reached when the stored entry is not among those listed; the first item then takes its
    // place.
    if (m_nListedDrive < 0) {
        m_nListedDrive = 0;
        list->setCurrentIndex(0);
        m_connections.setConnectionNo(EntryOfConnectionText(list->itemText(0)));
    }
}

void CUieFileAmpBase::OnSelChangeDrive(int index) {
    QComboBox* list = m_ui->c2343;
    {
        const CUieWaitCursor wait;
        const int entry = EntryOfConnectionText(list->itemText(index));
        stConnectedSet record{};
        // Picking the current item again neither switches nor stores.
        if (m_connections.getInformation(entry, &record) == 0 && index != m_nListedDrive) {
            // Asked while the old entry is still current, so a busy connection stops the switch
            // before anything has changed.
            if (m_connections.IsProcessing(m_connections.getConnectionKNo())) {
                ShowMessageText(platform::resString(kStationBusyId), QMessageBox::Ok);
            } else {
                const int previous = m_connections.getConnectionNo();
                m_connections.setConnectionNo(entry);
                // A switch that was not stored did not happen: the file names
                // the drive a new document is read from.
                if (StoreConnections())
                    m_nListedDrive = index;
                else
                    m_connections.setConnectionNo(previous);
            }
        }
        // After a refusal or a failed store this puts the list back on the entry that is still
        // current.
        const QSignalBlocker block(list);
        list->setCurrentIndex(m_nListedDrive);
    }
    // Called after a refused switch as well, so an override must not assume that the drive has
    // changed.
    OnDriveChanged();
}
