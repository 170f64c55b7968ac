/*
 * Lets the user pick the source of a new parameter set and, for a drive, builds the work set from
 * the kind and model code the drive reports. The options button and OK both go through
 * PrepareFromDrive, which fills the work set, the model text and the group count. Both then read
 * the group mask, force its groups on and call applyOptionFlags; the options path puts the user's
 * choice of groups in between. m_groupFlags carries the choices from one preparation to the next.
 */
#include "UieFileAmpDlg.h"

#include "CheckedFormat.h"
#include "Cindral.h"
#include "DriveCommand.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ParaSet.h"
#include "ParaSetHandles.h"
#include "PrmDataSet.h"
#include "PrmMaruMSelectFuncDlg.h"
#include "ResultCodes.h"
#include "ui_D10167.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstring>

namespace {
constexpr unsigned kNoModelSetId = 14194;
constexpr unsigned kEntryFailedId = 14199;
constexpr unsigned kNoConnectionId = 14963;
constexpr int kModelTextBytes = 260;
constexpr int kNoReply = -78;
constexpr int kSetNotBuilt = -22;
// Groups 0 to 11 when the configuration names none.
constexpr std::uint32_t kDefaultGroupMask = 0xFFF;

// A row of the model list: the text shown, then the code and kind from which getKindName makes the
// model text.
struct ModelRow {
    const char* listText;
    int modelCode;
    int kind;
};
constexpr ModelRow kModels[] = {{"ZMT-G-P", 49, 1}, {"ZMT-G-E", 4970, 1}};
} // namespace

CUieFileAmpDlg::CUieFileAmpDlg(QWidget* parent)
    : CUieFileAmpBase(parent), m_pWorkSet(std::make_unique<SPrdPara_Data>()),
      m_pOptionList(std::make_unique<SPrdOptionRecord[]>(cindral::kOptionRecords)) {
    // Both start cleared, the option flags included.
    m_pOptionList[0].id = -1;
    // The work set refers to the option list by this handle, which OnInitDialog enters into it.
    m_optionListHandle = cindral::RegisterParaBlock(m_pOptionList.get(), cindral::kOptionListBytes);
    connect(ModelList(), &QComboBox::activated, this, &CUieFileAmpDlg::OnModelChanged);
    connect(OptionsButton(), &QPushButton::clicked, this, &CUieFileAmpDlg::OnOptions);
}

CUieFileAmpDlg::~CUieFileAmpDlg() {
    // Runs before the members are destroyed, so the handle is given back while the option list
    // still exists.
    cindral::ReleaseParaBlock(m_optionListHandle);
}

std::string CUieFileAmpDlg::GetModelName() const {
    return m_modelText.substr(0, kModelTextBytes - 1);
}

void CUieFileAmpDlg::OnInitDialog() {
    CUieFileAmpBase::OnInitDialog();
    SourceRadio(Model)->setEnabled(true);
    for (int row = 0; row < static_cast<int>(std::size(kModels)); ++row) {
        ModelList()->addItem(QString::fromLatin1(kModels[row].listText));
        // The map has four places for two models; the places left over stay 0 and lead to the
        // first model.
        m_modelMap[static_cast<std::size_t>(row)] = row;
    }
    ModelList()->setCurrentIndex(0);
    TakeModelText(0);
    m_pWorkSet->optionListHandle = m_optionListHandle;
    // These states fit Drive, the source set by default.
    ModelList()->setEnabled(false);
    DriveList()->setEnabled(true);
    OptionsButton()->setEnabled(true);
    ReadGroupMask();
}

void CUieFileAmpDlg::TakeModelText(int row) {
    if (row < 0 || row >= static_cast<int>(std::size(kModels)))
        return;
    char text[kModelTextBytes] = {};
    if (getKindName(0, kModels[row].kind, kModels[row].modelCode, text) == cindral::kOk)
        m_modelText = text;
}

void CUieFileAmpDlg::OnSourceRadio(int source) {
    ModelList()->setEnabled(source == Model);
    OptionsButton()->setEnabled(source == Drive);
    if (source == Model) {
        DriveList()->setEnabled(false);
        // Without a selection the index is -1; it is raised to 0 before the cast, which would
        // otherwise turn it into a huge array index.
        TakeModelText(m_modelMap[static_cast<std::size_t>(std::max(0, ModelList()->currentIndex()))]);
    } else if (source == Drive) {
        DriveList()->setEnabled(true);
    }
}

void CUieFileAmpDlg::OnModelChanged(int index) {
    if (index >= 0 && index < static_cast<int>(m_modelMap.size()))
        TakeModelText(m_modelMap[static_cast<std::size_t>(index)]);
}

void CUieFileAmpDlg::OnDriveChanged() {
    // The count belongs to the drive prepared before. At 0 the loops over the groups do nothing
    // until the next preparation.
    m_nGroupCount = 0;
    ReadGroupMask();
}

void CUieFileAmpDlg::ReadGroupMask() {
    // The mask depends on the model kind, so it has to be read again after PrepareFromDrive has
    // set that kind.
    m_nGroupMask = ReadOptionItemMask(m_nModelKind).value_or(kDefaultGroupMask);
}

void CUieFileAmpDlg::ForceMaskedGroups() {
    // Bit i stands for group i, counted from 0. With mask 0x5 and three groups, groups 0 and 2 are
    // set to 1 and group 1 keeps its flag. Bits beyond the group count have no effect.
    for (int i = 0; i < m_nGroupCount; ++i)
        if (m_nGroupMask >> i & 1u) {
            m_pWorkSet->optionFlags[i] = 1;
            m_groupFlags[static_cast<std::size_t>(i)] = 1;
        }
}

// Goes from station to kind and model code, then to the model text and the work set, as each step
// needs the result of the one before. A step that fails sets the group count to 0, so groups of an
// earlier drive are not used. The model text is replaced only after the set was built.
int CUieFileAmpDlg::PrepareFromDrive() {
    int station = 0;
    short rc = getCurrentStation(&station);
    if (rc != cindral::kOk) {
        m_nGroupCount = 0;
        return rc;
    }
    // The drive's kind, then its model code.
    struct DriveModel {
        short kindRead = 0;
        int kind = 0;
        short modelRead = 0;
        int modelCode = 0;
    };
    const QPointer<CUieFileAmpDlg> self(this);
    // The command takes the station by value and returns its answers by value, so it does not
    // touch the dialog, which may be gone before it ends.
    const DriveModel drive = RunDriveCommand([station] {
        DriveModel asked;
        asked.kindRead = getDriveKind(station, &asked.kind);
        // The model code is not asked for without a kind. modelRead then still holds its initial
        // 0, which is why kindRead has to be checked first below.
        if (asked.kindRead != cindral::kOk)
            return asked;
        unsigned char reply[4] = {};
        asked.modelRead = readParaValue(station, 3, 99, &asked.modelCode, reply);
        return asked;
    });
    // With the dialog gone no member may be touched, so the group count is not reset here.
    if (!self)
        return cindral::kCancelled;
    if (drive.kindRead != cindral::kOk) {
        m_nGroupCount = 0;
        return drive.kindRead;
    }
    // Every kind other than 1 is treated as 0.
    m_nModelKind = drive.kind == 1 ? 1 : 0;
    const int modelCode = drive.modelCode;
    if (rc = drive.modelRead; rc != cindral::kOk) {
        m_nGroupCount = 0;
        return rc;
    }
    char text[kModelTextBytes] = {};
    // A model the program does not know cannot become a set: the drive is
    // refused as an unreachable one is.
    if (rc = getKindName(1, m_nModelKind, modelCode & 0xFFFF, text); rc != cindral::kOk) {
        m_nGroupCount = 0;
        return rc;
    }
    if (initSetForModel(m_nModelKind, 0, m_pWorkSet.get(), text) != cindral::kOk) {
        m_nGroupCount = 0;
        return kSetNotBuilt;
    }
    m_modelText = text;
    int count = 0;
    // A header block counts as a group of its own and moves the first entry to be counted.
    if (m_pWorkSet->headerBlock != 0) {
        m_nFirstEntry = std::max(1, static_cast<int>(m_pWorkSet->headerBlockEnd));
        count = 1;
    } else {
        m_nFirstEntry = 1;
    }
    // Keeps the loop within 1500 entries whatever the record holds; at 0 the loop does not run.
    m_nEntryCount = std::clamp(static_cast<int>(m_pWorkSet->entriesInUse), 0, 1500);
    char previous = 0;
    // Entries are numbered from 1 but stored from 0. A group starts wherever the first character
    // of the code changes: codes starting with A, A, B, A give three groups, or four with a header
    // block. The first entry is counted even if its character equals the null that `previous`
    // starts with.
    for (int i = m_nFirstEntry; i <= m_nEntryCount; ++i) {
        const char key = m_pWorkSet->entries[i - 1].code[0];
        if (i == m_nFirstEntry || key != previous)
            ++count;
        previous = key;
    }
    // The flags hold 30 groups; further groups are not recorded.
    count = std::min(count, kMaxGroups);
    // Keeps the choices up to one place past the new count and clears the rest: with 5 groups,
    // flags 0 to 5 are kept and those from 6 on become 0. The minimum keeps the copy inside the
    // array when all places are in use.
    GroupFlags flags{};
    std::copy_n(m_groupFlags.begin(), std::min(count + 1, kMaxGroups), flags.begin());
    m_groupFlags = flags;
    m_nGroupCount = count;
    return 0;
}

// One box for a failed preparation, naming what stopped it: a drive that
// answered but lacks P3.99 or names an unknown model was reached.
void CUieFileAmpDlg::ShowPreparationFailure(int rc) {
    if (rc == kNoReply) {
        ShowMessageText(platform::resString(kNoConnectionId), QMessageBox::Ok);
    } else if (rc == kSetNotBuilt) {
        ShowMessageText(platform::resString(kNoModelSetId), QMessageBox::Ok);
    } else {
        // Any other code is shown as its error text, with a second line that names the connection
        // entry.
        const QString entry = platform::checkedFormat(platform::resString(kEntryFailedId),
                                                      {platform::FormatArg::integer(GetConnectionEntry())});
        ShowMessageText(ErrorCodeText(rc) + QLatin1Char('\n') + entry, QMessageBox::Ok);
    }
}

void CUieFileAmpDlg::OnOptions() {
    const QPointer<CUieFileAmpDlg> self(this);
    if (const int rc = PrepareFromDrive(); rc != 0) {
        // The pointer is tested first, because nothing may be called on a dialog that is gone. A
        // cancelled command gets no message.
        if (self && rc != cindral::kCancelled)
            ShowPreparationFailure(rc);
        return;
    }
    // Must follow the preparation: the mask needs the new model kind, and forcing needs the new
    // group count.
    ReadGroupMask();
    ForceMaskedGroups();
    CPrmMaruMSelectFuncDlg dialog(this, m_pWorkSet.get());
    dialog.SetAllGroups(m_bAllGroups);
    CPrmMaruMSelectFuncDlg::GroupRecords* records = nullptr;
    // Through `records` the flags are entered before the dialog is shown and read back once it was
    // accepted.
    dialog.GetSelection(nullptr, &records);
    for (int i = 0; i < m_nGroupCount; ++i)
        (*records)[static_cast<std::size_t>(i)].checked = m_groupFlags[static_cast<std::size_t>(i)];
    // Without OK the earlier choices stay, except that the masked groups have already been forced
    // on.
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    dialog.GetSelection(&m_bAllGroups, &records);
    // Both copies are written: m_groupFlags presets the next options dialog, the work set's flags
    // are there for applyOptionFlags.
    for (int i = 0; i < m_nGroupCount; ++i) {
        const int checked = (*records)[static_cast<std::size_t>(i)].checked;
        m_groupFlags[static_cast<std::size_t>(i)] = checked;
        m_pWorkSet->optionFlags[i] = checked;
    }
    applyOptionFlags(m_pWorkSet.get());
}

void CUieFileAmpDlg::accept() {
    const int source = CheckedSource();
    const int row = ModelList()->currentIndex();
    // Taken from the model list for any source; for Drive, PrepareFromDrive replaces it with the
    // kind the drive reports.
    if (row >= 0 && row < static_cast<int>(m_modelMap.size()))
        m_nModelKind = kModels[m_modelMap[static_cast<std::size_t>(row)]].kind;
    if (!TakeSource(source))
        return;
    if (source != Drive) {
        QDialog::accept();
        return;
    }
    const QPointer<CUieFileAmpDlg> self(this);
    const int rc = PrepareFromDrive();
    // The dialog was destroyed during the drive command, so not even the result code is looked at.
    if (!self)
        return;
    if (rc != 0) {
        ShowPreparationFailure(rc);
        // Here a failed preparation ends the dialog as cancelled, whereas after the options button
        // it stays open.
        reject();
        return;
    }
    // The mask of the model the set was just built for.
    ReadGroupMask();
    ForceMaskedGroups();
    applyOptionFlags(m_pWorkSet.get());
    QDialog::accept();
}
