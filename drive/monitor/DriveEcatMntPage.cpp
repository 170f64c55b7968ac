/*
 * Shows the drive's status texts and its two mapping lists, and reads or writes one object
 * addressed by index and subindex. A poll reads over a copy of the holder's data and stores it
 * back; Show then updates the status labels and rebuilds the lists only when the data is marked as
 * changed. Object commands run apart from the polls through RunPageCommand and take their input
 * from the three boxes. m_hex records the notation of the value box, so that switching between
 * hexadecimal and decimal converts its text once.
 */
#include "DriveEcatMntPage.h"

#include "Beep.h"
#include "EcatMntTexts.h"
#include "EcatObjectBox.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ui_D605.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include <limits>
#include <optional>

namespace {
constexpr unsigned kOpenFailedId = 10997;
constexpr unsigned kReadFailedId = 31053;
constexpr unsigned kWriteFailedId = 31054;
constexpr unsigned kWrittenId = 31055;

constexpr Qt::Alignment kMappingAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kSizeAlignment = Qt::AlignRight | Qt::AlignVCenter;

// The report list's grid lines: a line under and right of every cell.
const char* const kGridStyle = "QTreeView::item { border-right: 1px solid palette(midlight);"
                               " border-bottom: 1px solid palette(midlight); }";

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

struct ObjectAddress {
    std::uint16_t index;
    u8 subIndex;
};
} // namespace

CDriveEcatMntPage::CDriveEcatMntPage(CMonitorPageHost* owner)
    : CDMInterfacePropertyPage(owner, 605), m_ui(std::make_unique<Ui::D605>()) {
    m_ui->setupUi(this);
    connect(m_ui->c2986, &QPushButton::clicked, this, &CDriveEcatMntPage::OnReadObject);
    connect(m_ui->c2987, &QPushButton::clicked, this, &CDriveEcatMntPage::OnWriteObject);
    connect(m_ui->c2632, &QRadioButton::clicked, this, &CDriveEcatMntPage::OnHexadecimal);
    connect(m_ui->c2631, &QRadioButton::clicked, this, &CDriveEcatMntPage::OnDecimal);
}

CDriveEcatMntPage::~CDriveEcatMntPage() = default;

void CDriveEcatMntPage::SetDriveType(int driveType) {
    m_holder.m_data.driveType = driveType;
}

void CDriveEcatMntPage::OnInitDialog() {
    CDMInterfacePropertyPage::OnInitDialog();
    // Must be set before SetUpList, which uses it for the titles and the size column's width; the
    // status texts use it later.
    m_chinese = platform::isChineseLanguage();
    SetUpList(m_ui->c3166, false);
    SetUpList(m_ui->c3167, true);
    m_ui->c11907->setText(QStringLiteral("0x6041"));
    m_ui->c11908->setText(QStringLiteral("0"));
    m_ui->c11909->setText(QStringLiteral("0"));
    m_ui->c2631->setChecked(true);
    // setChecked does not emit clicked, so OnDecimal does not run and the flag is set here to
    // match the button.
    m_hex = false;
}

void CDriveEcatMntPage::SetUpList(QTreeWidget* list, bool transmit) {
    const EcatListColumns titles = EcatListColumnTitles(transmit, m_chinese);
    list->setColumnCount(2);
    list->setHeaderLabels({Text(titles.mapping), Text(titles.size)});
    list->headerItem()->setTextAlignment(0, kMappingAlignment);
    list->headerItem()->setTextAlignment(1, kSizeAlignment);
    // Without this the header would stretch the size column and override the width set for it
    // below.
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(0, kEcatMappingColumnWidth);
    // Worked out from the list's width at this moment; later resizing of the list does not come
    // back here.
    list->setColumnWidth(1, EcatSizeColumnWidth(list->contentsRect().width(), m_chinese));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    list->setStyleSheet(QString::fromLatin1(kGridStyle));
}

CDMInterfacePropertyPage::PageRead CDriveEcatMntPage::MakeRead() {
    return ReadOverCopy(m_holder.m_data, &CEcatMntData::Read,
                        [this](short result, const CEcatMntData::Data& read) {
                            // SetDriveType may have run since the copy was taken, so the holder's
                            // present type is kept over the one in the copy.
                            const int driveType = m_holder.m_data.driveType;
                            m_holder.m_data = read;
                            m_holder.m_data.driveType = driveType;
                            if (result == 0)
                                Show();
                        });
}

// Works on the holder's data rather than on the read's copy, because it clears listsChanged there.
void CDriveEcatMntPage::Show() {
    CEcatMntData::Data& data = m_holder.m_data;
    // Returns before listsChanged is cleared, so a pending change stays in the holder and goes
    // into the copy for the next read.
    if (!data.statusValid)
        return;
    const EcatStatusTexts texts = EcatStatusTextsOf(data, m_chinese);
    m_ui->c3160->setText(Text(texts.esmState));
    m_ui->c3164->setText(Text(texts.cycle));
    m_ui->c3165->setText(Text(texts.statusValue));
    m_ui->c3161->setText(Text(texts.operationMode));
    m_ui->c3163->setText(Text(texts.servoState));
    m_ui->c3162->setText(Text(texts.ciaState));
    // Rebuilding clears a list and with it the selection, so polls that bring no change leave the
    // lists alone.
    if (!data.listsChanged)
        return;
    data.listsChanged = false;
    FillList(m_ui->c3166, data.rxAssignment, data.rxMappings);
    FillList(m_ui->c3167, data.txAssignment, data.txMappings);
    ++m_listRebuilds;
}

void CDriveEcatMntPage::FillList(QTreeWidget* list, const CEcatMntData::Assignment& assignment,
                                 const CEcatMntData::MappingRecords& records) {
    list->clear();
    QList<QTreeWidgetItem*> items;
    for (const EcatListRow& row : EcatMappingRows(assignment, records)) {
        auto* item = new QTreeWidgetItem({Text(row.mapping), Text(row.size)});
        item->setTextAlignment(0, kMappingAlignment);
        item->setTextAlignment(1, kSizeAlignment);
        items.append(item);
    }
    // The items are added in one call, and the tree takes ownership of them; the next clear()
    // deletes them.
    list->addTopLevelItems(items);
}

namespace {
ObjectAddress AddressOf(const Ui::D605& ui) {
    return {static_cast<std::uint16_t>(ParseEcatBox(ui.c11907->text().toStdString())),
            static_cast<u8>(ParseEcatBox(ui.c11908->text().toStdString()))};
}
} // namespace

void CDriveEcatMntPage::OnReadObject() {
    const int station = CurrentStation();
    const ObjectAddress address = AddressOf(*m_ui);
    // The command writes to this local through a reference. That works because RunPageCommand
    // returns only after the command has finished.
    std::int32_t value = 0;
    const QPointer<CDriveEcatMntPage> self(this);
    const short result = RunPageCommand(
        [&] { return CEcatMntData::ReadObject(station, address.index, address.subIndex, &value); });
    // Needed because the success branch below writes to the page's controls, and the page may have
    // been destroyed during the command.
    if (!self)
        return;
    // A station that could not be opened has its own message; other non-zero results share the
    // read-failed one.
    if (result == kEcatOpenFailed)
        ShowInfoMessage(kOpenFailedId);
    else if (result != 0)
        ShowInfoMessage(kReadFailedId);
    else
        m_ui->c11909->setText(Text(EcatValueText(value, m_ui->c2632->isChecked())));
}

void CDriveEcatMntPage::OnWriteObject() {
    // Only whole numbers within their widths reach the drive: a box holding
    // any other text beeps, keeps it to be corrected, and nothing is sent.
    const std::optional<std::uint32_t> index =
        ParseWholeEcatBox(m_ui->c11907->text().toStdString(), 0, 0xFFFF);
    const std::optional<std::uint32_t> subIndex =
        ParseWholeEcatBox(m_ui->c11908->text().toStdString(), 0, 0xFF);
    // The range takes in both signed and unsigned 32-bit numbers. The later cast to int32 keeps
    // the bits, so 0xFFFFFFFF is sent as -1.
    const std::optional<std::uint32_t> typed = ParseWholeEcatBox(
        m_ui->c11909->text().toStdString(), std::numeric_limits<std::int32_t>::min(), 0xFFFFFFFFu);
    if (!index || !subIndex || !typed) {
        platform::beep();
        // With several wrong boxes the first in the order index, subindex, value gets the focus.
        // Its text is selected so that typing replaces it.
        QLineEdit* wrong = !index ? m_ui->c11907 : !subIndex ? m_ui->c11908 : m_ui->c11909;
        wrong->setFocus(Qt::OtherFocusReason);
        wrong->selectAll();
        return;
    }
    const int station = CurrentStation();
    const ObjectAddress address{static_cast<std::uint16_t>(*index), static_cast<u8>(*subIndex)};
    const auto value = static_cast<std::int32_t>(*typed);
    // The by-reference captures are locals of this call, not page members. No check that the page
    // still lives follows, because only the result is used afterwards.
    const short result = RunPageCommand(
        [&] { return CEcatMntData::WriteObject(station, address.index, address.subIndex, value); });
    if (result == kEcatOpenFailed)
        ShowInfoMessage(kOpenFailedId);
    else
        ShowInfoMessage(result != 0 ? kWriteFailedId : kWrittenId);
}

void CDriveEcatMntPage::OnHexadecimal() {
    // A radio button that is already checked still emits clicked. Without this test, text already
    // in hexadecimal would be converted a second time.
    if (m_hex)
        return;
    m_hex = true;
    m_ui->c11909->setText(Text(EcatBoxToHex(m_ui->c11909->text().toStdString())));
}

void CDriveEcatMntPage::OnDecimal() {
    // The page starts in decimal, so a click on this button before any switch to hexadecimal
    // leaves the text as typed.
    if (!m_hex)
        return;
    m_hex = false;
    m_ui->c11909->setText(Text(EcatBoxToDecimal(m_ui->c11909->text().toStdString())));
}
