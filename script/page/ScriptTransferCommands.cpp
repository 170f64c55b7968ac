/*
 * Sends the script to the drive and fetches it back. Each direction opens the station, runs a
 * preparing sequence that may ask for the password, then moves the data in a job under a progress
 * dialog, and reports by boxes and lines in the output. One result code runs through these steps,
 * 0 for success, and decides the closing message. The station is a shared owner passed on to the
 * job, and the busy flags are true just while that dialog runs.
 */
#include "ScriptTransferCommands.h"

#include "CheckedFormat.h"
#include "DriveCommand.h"
#include "DriveCommandAsking.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "PasswordDlg.h"
#include "ScriptCommandHost.h"
#include "ScriptCompileCommand.h"
#include "ScriptCompileLimits.h"
#include "ScriptDriveCommands.h"
#include "ScriptEditDoc.h"
#include "ScriptQuestionsOnGui.h"
#include "ScriptStation.h"
#include "ScriptTextCodec.h"
#include "ScriptTransferJobs.h"

#include <QPointer>

using namespace scriptdrive;

namespace {
constexpr unsigned kNoDriveId = 29000;
constexpr unsigned kCancelledId = 23031;
constexpr unsigned kDownloadedId = 29005; // (length)
constexpr unsigned kDownloadFailedId = 29006;
constexpr unsigned kNotSentId = 29007;
constexpr unsigned kUploadQuestionId = 29008;
constexpr unsigned kUploadedId = 29009; // (length)
constexpr unsigned kUploadFailedId = 29010;
constexpr unsigned kNotUploadableId = 29011;
constexpr unsigned kStartedId = 29013;
constexpr unsigned kStartQuestionId = 29031;
constexpr unsigned kUploadLockedId = 29036;
constexpr unsigned kPasswordRefusedId = 29037;

int Box(unsigned id, QMessageBox::Icon icon) {
    return ShowMessageText(platform::resString(id), QMessageBox::Ok, icon);
}

QString WithLength(unsigned id, qsizetype length) {
    return platform::checkedFormat(platform::resString(id), {platform::FormatArg::integer(length)});
}

// Opens a dialog, so the worker sequences below get it wrapped in PromptOnGui.
const PasswordPrompt kPasswordPrompt = [] { return PromptPassword(); };

// The messages download and upload share: no drive, cancelled, a refused
// password. False for a result the command reports itself.
bool ShowSharedTransferMessage(int result) {
    switch (result) {
    case kScriptStationNotOpen:
        Box(kNoDriveId, QMessageBox::Critical);
        return true;
    case kScriptCancelled:
    case kScriptPasswordCancelled:
        Box(kCancelledId, QMessageBox::NoIcon);
        return true;
    case kScriptPasswordRefused:
        Box(kPasswordRefusedId, QMessageBox::Information);
        return true;
    }
    return false;
}

// Runs `job` under the progress dialog with the direction's animation.
int RunTransferJob(const std::shared_ptr<CUieProgressJob>& job, CUieProgressDlg::Animation animation) {
    CUieProgressDlg dialog(job, nullptr);
    dialog.SetAnimation(animation);
    dialog.DoModal();
    // The job is shared with the dialog, so its result can still be read after the dialog has
    // closed.
    return job->Result();
}

} // namespace

CScriptTransferCommands::CScriptTransferCommands(CScriptCommandHost& host, CScriptDriveCommands& drive,
                                                 CScriptCompileCommand& compile)
    : m_host(host), m_drive(drive), m_compile(compile) {}

// count must stay within both arrays; any nonzero entry counts as set, so 1 and 2 both give true.
void CScriptTransferCommands::ReadOptions(const SScriptRecord& record, int count) {
    for (int i = 0; i < count; ++i)
        m_options[static_cast<std::size_t>(i)] = record.options[i] != 0;
}

// Compiles and checks the size before the drive is contacted, so a script that fails either leaves
// the drive as it was.
void CScriptTransferCommands::Download() {
    CScriptDownloadDlg options(m_options, m_host.DialogParent());
    if (options.exec() != QDialog::Accepted)
        return;
    SScriptRecord& record = m_host.ScriptDoc()->Record();
    // Only these two options are stored in the document's record here; the others are read from
    // m_options below.
    record.options[kOptionEndFlag] = m_options[kOptionEndFlag] ? 1 : 0;
    record.options[kOptionFlash] = m_options[kOptionFlash] ? 1 : 0;

    const SScriptCompileResult compiled = m_compile.Compile();
    if (compiled.status != 0) {
        Box(kNotSentId, QMessageBox::NoIcon);
        return;
    }
    const bool bytecode = m_options[kOptionBytecode];
    SScriptDownloadData data;
    // The script is compiled even when its text is sent: the compile must succeed either way.
    data.bytes = bytecode ? compiled.image : record.text;
    // The limit itself is refused: a size equal to kScriptSizeLimit is already too long. The size
    // tested is that of the form being sent, while the message reports both.
    if (static_cast<uint32_t>(data.bytes.size()) >= kScriptSizeLimit) {
        m_host.AppendResultLine(FormatCompileSizeMessage(bytecode ? kBytecodeTooLongId : kTextTooLongId,
                                                         static_cast<uint32_t>(compiled.image.size()),
                                                         static_cast<uint32_t>(record.text.size())));
        Box(kNotSentId, QMessageBox::NoIcon);
        return;
    }
    // The page, and this with it, may go while the drive is asked.
    const QPointer<QWidget> self(m_host.DialogParent());
    auto station = m_drive.OpenScriptStation();
    if (!station)
        return;
    const u8 open = station->Station();
    const short prepared = RunDriveCommandAsking([open](const DriveCommandAsk& ask) {
        return PrepareScriptDownload(open, PromptOnGui(ask, kPasswordPrompt));
    });
    // Members must not be touched before this test. The local station is released by the return.
    if (!self)
        return;
    // A cancelled prompt or a refused password is told as the upload tells it.
    if (prepared != 0) {
        // Let go before the box, which would otherwise keep the station held until the person
        // answers.
        station.reset();
        if (!ShowSharedTransferMessage(prepared))
            Box(kNoDriveId, QMessageBox::NoIcon);
        return;
    }

    data.station = station;
    data.bytecode = bytecode;
    data.endFlag = m_options[kOptionEndFlag];
    data.flash = m_options[kOptionFlash];
    data.clear = m_options[kOptionClear];
    data.initVars = m_options[kOptionInitVar];
    data.initVarTable = record.initVars;
    // Taken now because the move below hands the bytes on to the job.
    const qsizetype length = data.bytes.size();
    m_downloadBusy = true;
    int result = RunTransferJob(std::make_shared<CScriptDownloadJob>(std::move(data)),
                                CUieProgressDlg::Animation::PcToDrive);
    m_downloadBusy = false;

    if (result == 0) {
        m_host.AppendResultLine(WithLength(kDownloadedId, length));
        if (ShowMessageText(platform::resString(kStartQuestionId), QMessageBox::Ok | QMessageBox::Cancel,
                            QMessageBox::Question) == QMessageBox::Ok) {
            // The start's result replaces the transfer's, so a start that fails also reaches the
            // box at the end. When the question is declined, result stays 0 and no box follows.
            result = RunDriveCommand([open] { return SendScriptCommand(open, kSubStart); });
            if (!self)
                return;
            if (result == 0)
                m_host.AppendMessageLine(kStartedId);
        }
    }
    station.reset();
    if (result != 0 && !ShowSharedTransferMessage(result))
        Box(kDownloadFailedId, QMessageBox::Critical);
}

// The editor and the record change only at the end, once the whole text has arrived and been
// decoded; a failure or cancel on the way leaves both alone.
void CScriptTransferCommands::Upload() {
    if (ShowMessageText(platform::resString(kUploadQuestionId), QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Question) != QMessageBox::Ok)
        return;
    // The page, and this with it, may go while the drive is asked.
    const QPointer<QWidget> self(m_host.DialogParent());
    auto station = m_drive.OpenScriptStation();
    if (!station)
        return;
    SScriptTransferStatus status;
    const u8 open = station->Station();
    // The sequence fills status, which the job below takes.
    int result = RunDriveCommandAsking([open, &status](const DriveCommandAsk& ask) {
        return PrepareScriptUpload(open, PromptOnGui(ask, kPasswordPrompt), status);
    });
    if (!self)
        return;
    QByteArray uploaded;
    if (result == 0) {
        auto job = std::make_shared<CScriptUploadJob>(station, status);
        m_uploadBusy = true;
        result = RunTransferJob(job, CUieProgressDlg::Animation::DriveToPc);
        m_uploadBusy = false;
        // After a failed job the text is not taken, and the decoding below is skipped.
        if (result == 0)
            uploaded = job->Text();
    }
    station.reset();

    QString text;
    // Data that are not script text in code page 936 are not uploadable: the
    // editor and the document keep theirs.
    if (result == 0 && !DecodeScriptText(uploaded, text))
        result = kScriptNotUploadable;
    switch (result) {
    case 0:
        // The editor gets the decoded text, the record the bytes as received. The length shown
        // counts bytes: a Chinese character takes two in code page 936.
        m_host.SetEditorText(text);
        m_host.ScriptDoc()->Record().text = uploaded;
        m_host.AppendResultLine(WithLength(kUploadedId, uploaded.size()));
        break;
    case kScriptUploadLocked:
        Box(kUploadLockedId, QMessageBox::Information);
        break;
    case kScriptNotUploadable:
        Box(kNotUploadableId, QMessageBox::Information);
        break;
    default:
        if (!ShowSharedTransferMessage(result))
            Box(kUploadFailedId, QMessageBox::Critical);
    }
}
