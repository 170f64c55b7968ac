// Writing a parameter set to a drive: the ROM version check, the model
// check against the drive's P3.91, the confirmation, the transfer under the
// progress dialog with the connection check held off, and the report of the
// parameters the drive refused.
#include "PrmEditView.h"

#include "Cindral.h"
#include "ConfigFiles.h"
#include "DriveCommand.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ParaSet.h"
#include "PrmDataSet.h"
#include "PrmEditDoc.h"
#include "PrmTransferRun.h"
#include "PrmWriteReport.h"
#include "ValueFormat.h"

#include <QApplication>
#include <QPointer>

namespace {

constexpr unsigned kNoConnectionId = 14963;
constexpr unsigned kModelCodeReadFailedId = 43022;
constexpr unsigned kRomDiffersId = 43023;
constexpr unsigned kTakeRomTextId = 43020;
constexpr unsigned kModelUnreachableId = 10997;
constexpr unsigned kModelDiffersId = 43024;
constexpr int kLibRomPrefix = 3000;
constexpr std::size_t kTextBytes = 260;

// The confirmation text of each write mode.
constexpr unsigned kConfirmationIds[] = {19022, 19021, 19047, 19024, 19031, 19032};

bool AskOkCancel(unsigned id) {
    return ShowMessageText(platform::resString(id), QMessageBox::Ok | QMessageBox::Cancel,
                           QMessageBox::Information) == QMessageBox::Ok;
}

// A port that cannot be opened is named as such, whatever the step that
// met it; any other failure gets the step's own message.
void ShowStationFailure(short code, unsigned stepMessageId) {
    if (code == cindral::kPortUnavailable)
        ShowErrorCodeMessage(code);
    else
        ShowInfoMessage(stepMessageId);
}

// The 4-character ROM version at position `n` of a model text; empty when
// the text ends before it.
QString RomVersionAt(const QString& text, int n) {
    return text.size() <= n ? QString() : text.mid(n, 4);
}

} // namespace

bool CPrmEditView::RomCheck(bool adopt, int station) {
    if (!GetDataSet())
        return false;
    const int ask = ReadMainIniInt("RomCheck", "Servo0", 0);
    struct ModelRead {
        short read = 0;
        int model = 0;
    };
    const QPointer<CPrmEditView> self(this);
    const ModelRead drive = RunDriveCommand([station] {
        ModelRead outcome;
        unsigned char reply[4] = {};
        outcome.read = readParaValue(station, 3, 99, &outcome.model, reply);
        return outcome;
    });
    if (drive.read != cindral::kOk) {
        ShowStationFailure(drive.read,
                           drive.read == cindral::kNoReply ? kNoConnectionId : kModelCodeReadFailedId);
        return false;
    }
    // A window closed meanwhile has no set left to check.
    CPrmDataSet* set = self ? GetDataSet() : nullptr;
    if (!set)
        return false;
    const int model = drive.model;
    char prefix[kTextBytes] = {};
    char driveText[kTextBytes] = {};
    const int setKind = set->Record()->setKind;
    getLibString(kLibRomPrefix, prefix);
    if (getKindName(1, setKind, model, driveText) != cindral::kOk) {
        // A drive of a model this program does not know: nothing to compare with.
        ShowInfoMessage(kModelCodeReadFailedId);
        return false;
    }
    const int n = static_cast<int>(qstrnlen(prefix, kTextBytes)) + 1 + (setKind == 0 || setKind == 1 ? 4 : 0);
    const QString setText = QString::fromLatin1(
        set->Record()->modelText, static_cast<int>(qstrnlen(set->Record()->modelText, kTextBytes)));
    const QString driveRom = RomVersionAt(QString::fromLatin1(driveText), n);
    if (RomVersionAt(setText, n) == driveRom)
        return true;
    if (ask != 0) {
        if (!AskOkCancel(kRomDiffersId))
            return false;
        if (adopt && AskOkCancel(kTakeRomTextId))
            set->SetRomVersionText(driveText);
        return true;
    }
    if (adopt)
        set->SetRomVersionText(driveText);
    return true;
}

bool CPrmEditView::ModelCheck(int* mismatch, int station) {
    CPrmDataSet* set = GetDataSet();
    const SPrdPara_Entry* entry = set ? findParaByCode(set->Record(), "691") : nullptr;
    int setRaw = 0;
    if (!entry || convertParaValue(entry->valueFormat, 0, nullptr, entry->value, &setRaw, nullptr, nullptr,
                                   nullptr, 0, 0, 0) != cindral::kOk) {
        // Without its model parameter the set cannot be matched to a drive.
        ShowInfoMessage(kModelUnreachableId);
        return false;
    }
    struct ModelParameter {
        short opened = 0;
        short read = 0;
        short status = 0;
        int raw = 0;
    };
    const QPointer<CPrmEditView> self(this);
    const ModelParameter drive = RunDriveCommand([station] {
        ModelParameter outcome;
        int link = 0;
        outcome.opened = openStation(station, &link);
        if (outcome.opened != cindral::kOk)
            return outcome;
        unsigned char reply[4] = {};
        outcome.read = readPara(station, 3, 91, 1, nullptr, reply, &outcome.raw);
        Onc_Net_Close(link);
        outcome.status = checkReply(reply);
        return outcome;
    });
    if (drive.opened != cindral::kOk) {
        ShowStationFailure(drive.opened, kModelUnreachableId);
        return false;
    }
    if (drive.read != cindral::kOk || drive.status != cindral::kOk) {
        ShowStationFailure(drive.read, kModelUnreachableId);
        return false;
    }
    // A window closed meanwhile writes nothing.
    if (!self)
        return false;
    int flag = 0;
    if (drive.raw != setRaw) {
        flag = 1;
        if (!AskOkCancel(kModelDiffersId))
            return false;
    }
    if (mismatch)
        *mismatch = flag;
    return true;
}

void CPrmEditView::WriteParameters(int mode) {
    CPrmDataSet* set = GetDataSet();
    if (!set || mode < 0 || mode >= static_cast<int>(std::size(kConfirmationIds)))
        return;
    const int target = GetConnectionEntry();
    const int station = StationOfEntry(target);
    if (target <= 0 || station <= 0) {
        // No drive chosen: nothing can be written, and nothing was.
        ShowInfoMessage(kNoConnectionId);
        return;
    }
    if (!RomCheck(false, station))
        return;
    int flag = 0;
    if (!ModelCheck(&flag, station))
        return;
    // The checks asked the drive with the window painting: the set is
    // looked up again.
    set = GetDataSet();
    if (!set)
        return;
    set->Record()->modelMismatch = static_cast<std::uint8_t>(flag);
    WithConnectionCheckSuspended([this, mode, target] {
        CPrmDataSet* written = GetDataSet();
        if (!written || !AskOkCancel(kConfirmationIds[mode]))
            return;
        const int result = prmtransfer::RunUnderProgressDialog(
            *written, written->MakeWriteJob(target, mode, m_nWriteSpare, m_nWriteOptionB, m_nWriteOptionA));
        const QString report = prmwrite::WriteReport(result, *written->Record(), true);
        if (CPrmEditDoc* doc = GetParamDocument())
            doc->UpdateAllViews(nullptr, CPrmEditDoc::kWriteStatusHint);
        if (!report.isEmpty())
            ShowMessageText(report, QMessageBox::Ok, QMessageBox::Warning);
    });
}
