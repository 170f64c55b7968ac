/*
 * Moves a capture between the trace library's live buffers and files. Saving checks that there are
 * samples, plans which part to write and hands the buffers to the SOD or CSV writer. Loading reads
 * the file into a staged copy first, then replaces the live area, bank buffer and digital split,
 * and only at the end the header and both configuration records. The unsaved mark falls after a
 * successful SOD save or load, and closing is refused while a capture runs.
 */
#include "RtmDoc.h"

#include "CheckedFormat.h"
#include "LanguagePack.h"
#include "MessageBox.h"
#include "MessageHelpers.h"
#include "SamplingPeriod.h"
#include "ScopeStyleSettings.h"
#include "SodFile.h"
#include "SodStoreWindow.h"
#include "TimeSpan.h"
#include "TovrelApp.h"
#include "TraceCsv.h"
#include "TracePrintInfo.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {
constexpr unsigned kTraceTitleId = 14270;
constexpr unsigned kMsgOtherExtension = 14135;
constexpr unsigned kMsgCloseWhileCapturing = 14136;
constexpr unsigned kMsgFileNotWritten = 14138;
constexpr unsigned kMsgSaveWhileCapturing = 14139;
constexpr unsigned kMsgNothingToSave = 14140;
constexpr unsigned kMsgDigitalSplitFailed = 14150;
constexpr unsigned kMsgNoBankBuffer = 14169;
constexpr unsigned kAskSaveWindowOnly = 14880;
constexpr unsigned kMsgNoTraceArea = 46030;
constexpr unsigned kSaveQuestionId = 46043;
constexpr unsigned kAppTitleId = 57344;
// The live trace area's id, and the kind DeleteIDTraceArea frees it by.
constexpr int kTraceAreaId = 1;
constexpr int kRealTimeAreaKind = 1;

// Read once and kept for the whole run, as the frames ask for it at will.
QString& TraceTitle() {
    static QString title;
    return title;
}

bool IsExtension(const QString& path, const char* extension) {
    return QFileInfo(path).suffix().compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

// An OK box (with Cancel when asked) in the program's style; true on OK.
bool AskOk(unsigned id, bool withCancel) {
    platform::MessageBoxRequest request;
    request.text = platform::resString(id);
    request.caption = platform::resString(kAppTitleId);
    request.icon = withCancel ? QMessageBox::Question : QMessageBox::Information;
    request.buttons = withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
    return platform::showMessageBox(QApplication::activeWindow(), request) == QMessageBox::Ok;
}

void ShowNotWritten(const QString& path, const std::string& error) {
    QString detail = QFileInfo(path).fileName();
    if (!error.empty())
        detail += QStringLiteral(": ") + QString::fromStdString(error);
    ShowInfoMessageText(AppendExtraText(platform::resString(kMsgFileNotWritten), detail));
}
} // namespace

CRtmDoc::CRtmDoc() : m_nBufferBytes(ReadBufferBytes()) {
    // Only the first document finds the title empty and reads it; later ones reuse the text.
    if (TraceTitle().isEmpty())
        TraceTitle() = platform::resString(kTraceTitleId);
}

CRtmDoc::~CRtmDoc() = default;

int CRtmDoc::GetSamplingPeriodMs() const {
    return SamplingPeriodMs(m_session->config.SamplingIndex);
}

int CRtmDoc::GetTimeSpanMs() const {
    return TimeSpanMs(m_session->config.TimeDivIndex);
}

// With at least one digital slot the count is that of the split digital words, otherwise that of
// the area itself. Both are read through LoadCount because the acquisition thread may be writing
// them.
std::int32_t CRtmDoc::SamplesInBuffers() const {
    return m_session->config.DigitalCount >= 1 ? wavetap::LoadCount(m_session->digitalLow)
                                               : wavetap::LoadCount(m_session->area);
}

QString CRtmDoc::SaveFolder() const {
    std::string folder;
    return QString::fromStdString(theApp.GetDataFolder(folder));
}

bool CRtmDoc::HasUnsavedWork() const {
    return m_unsaved;
}

QString CRtmDoc::SaveQuestion(const QString& name) const {
    return platform::checkedFormat(platform::resString(kSaveQuestionId), {platform::FormatArg::text(name)});
}

bool CRtmDoc::CanSave() {
    // The running capture is tested first, so the user is told about it even when the header still
    // counts no samples.
    if (m_session->Capturing()) {
        ShowInfoMessage(kMsgSaveWhileCapturing);
        return false;
    }
    if (m_session->header.SampleCount == 0) {
        AskOk(kMsgNothingToSave, false);
        return false;
    }
    return true;
}

bool CRtmDoc::OnSaveDocument(const QString& path) {
    if (IsExtension(path, "CSV"))
        return ExportCsv(path);
    // The box has only OK and its answer is not used: a name such as run.txt is still written, in
    // the trace file format.
    if (!IsExtension(path, "SOD"))
        AskOk(kMsgOtherExtension, false);
    return SaveTraceFile(path);
}

bool CRtmDoc::SaveTraceFile(const QString& path) {
    if (m_session->header.SampleCount == 0) {
        AskOk(kMsgNothingToSave, false);
        return false;
    }
    m_nAvailSamples = SamplesInBuffers();
    // Asked before any file is touched: Cancel saves nothing and keeps the file.
    if (m_session->config.SaveWindowOnly == 1 && !AskOk(kAskSaveWindowOnly, true))
        return false;
    // The plan gives the first sample to write and a header with the count to match, which can
    // differ from the live header. A plan without samples ends the save before a file is opened.
    const SodStorePlan plan =
        PlanSodStore(m_session->header, m_nAvailSamples, m_session->config.SaveWindowOnly,
                     GetSamplingPeriodMs(), GetTimeSpanMs());
    if (plan.header.SampleCount <= 0) {
        AskOk(kMsgNothingToSave, false);
        return false;
    }
    SodSampleBuffers buffers;
    for (std::size_t b = 0; b < buffers.channel.size(); ++b)
        buffers.channel[b] = m_session->area.Data[b];
    // Only a real-time capture marks gaps; the bank buffer of an earlier one
    // says nothing about a triggered capture.
    if (plan.header.CaptureKind == kSodRealTime)
        buffers.bank = getBankBuff();
    std::string error;
    bool saved = false;
    {
        const CUieWaitCursor wait;
        saved = SaveSodFile(QFile::encodeName(path).toStdString(), plan.header, buffers, plan.start, &error);
    }
    if (!saved) {
        ShowNotWritten(path, error);
        return false;
    }
    // Reached only once the file is written; after a cancel or a failed write the capture still
    // counts as unsaved, so closing goes on asking.
    SetUnsaved(false);
    return true;
}

bool CRtmDoc::ExportCsv(const QString& path) {
    SSodHeader header = m_session->header;
    // Every sample there is, never more than the buffers hold.
    header.SampleCount = std::clamp(header.SampleCount, 0, SamplesInBuffers());
    TraceCsvSamples samples;
    for (std::size_t b = 0; b < samples.channel.size(); ++b)
        samples.channel[b] = m_session->area.Data[b];
    for (std::size_t j = 0; j < samples.bits.size(); ++j)
        samples.bits[j] = m_session->digitalLow.Bits[j];
    std::string error;
    bool saved = false;
    {
        const CUieWaitCursor wait;
        saved = SaveTraceCsv(QFile::encodeName(path).toStdString(), header, samples,
                             TraceCsvTexts::FromPack(), &error);
    }
    if (!saved)
        ShowNotWritten(path, error);
    return saved;
}

// A null first channel means there is no area to free. Clearing the record afterwards makes a
// second call do nothing but clear it again.
void CRtmDoc::ReleaseTraceArea() {
    if (m_session->area.Data[0] != nullptr)
        DeleteIDTraceArea(kTraceAreaId, kRealTimeAreaKind);
    m_session->area = STraceArea{};
}

bool CRtmDoc::OnOpenDocument(const QString& path) {
    SSodCapture staged;
    SodLoadResult result;
    {
        const CUieWaitCursor wait;
        // A sample takes 4 bytes in a channel buffer, so the limit passed here is in samples: a
        // buffer of 4000 bytes takes 1000. The same quotient becomes the area's capacity below.
        result = ReadSodFile(QFile::encodeName(path).toStdString(), m_nBufferBytes / 4, staged);
    }
    if (!result.ok()) {
        ShowInfoMessageText(SodLoadMessage(result, QFileInfo(path).fileName()));
        return false;
    }
    // From here the old samples go; the old header and configuration stay
    // until the new samples are in place.
    ReleaseTraceArea();
    if (GetTraceDataArea(kTraceAreaId, &m_session->area, m_nBufferBytes) != 1) {
        // Clears whatever the failed request left in the record, so that a later ReleaseTraceArea
        // does not try to free it.
        m_session->area = STraceArea{};
        ShowInfoMessage(kMsgNoTraceArea);
        return false;
    }
    const std::int32_t count = staged.header.SampleCount;
    std::strncpy(m_session->area.Name, "R1", sizeof m_session->area.Name);
    m_session->area.Capacity = m_nBufferBytes / 4;
    m_session->area.Count = count;
    m_session->area.Start = 0;
    // Index of the last sample, not of the next free place: 1000 samples give 999.
    m_session->area.Write = count - 1;
    m_session->area.State = WAVETAP_AREA_FULL;
    // A refused size frees the old bank buffer too.
    if (GetBnkStsArea(m_nBufferBytes) != 1) {
        m_session->bankBuffCache = nullptr;
        ReleaseTraceArea();
        ShowInfoMessage(kMsgNoBankBuffer);
        return false;
    }
    // The address is fetched again after each new request for the bank buffer, as the earlier one
    // may no longer hold.
    m_session->bankBuffCache = getBankBuff();
    CopySodSamples(
        staged,
        {m_session->area.Data[0], m_session->area.Data[1], m_session->area.Data[2], m_session->area.Data[3]},
        m_session->bankBuffCache);
    // The split reads the digital word channel of the live area, so it has to follow the copying
    // of the samples. Without digital slots it is skipped.
    if (staged.header.TraceConfig.DigitalCount >= 1 &&
        TrgDigitalMemSeparation(&m_session->area, kDigitalWordChannel, &m_session->digitalLow,
                                &m_session->digitalHigh) != 1) {
        ReleaseTraceArea();
        ShowInfoMessage(kMsgDigitalSplitFailed);
        return false;
    }
    m_session->header = staged.header;
    m_session->config = staged.header.TraceConfig;
    // The edit record takes the file's configuration as well, so changes prepared for the previous
    // capture do not survive the load.
    m_session->edit = staged.header.TraceConfig;
    SetUnsaved(false);
    // Must come after the configuration is replaced: GetTimeSpanMs and GetSamplingPeriodMs read
    // the live record and would otherwise describe the previous capture.
    FillLoadedPrintInfo(path, m_session->config, m_session->header, GetTimeSpanMs(), GetSamplingPeriodMs());
    return true;
}

bool CRtmDoc::SaveModified() {
    // Tested before the base class, so the question about saving does not appear while samples
    // still arrive.
    if (m_session->Capturing()) {
        ShowInfoMessage(kMsgCloseWhileCapturing);
        return false;
    }
    return CUieDocument::SaveModified();
}

bool CRtmDoc::CanCloseFrame(CUieView* view) {
    if (m_session->Capturing()) {
        ShowInfoMessage(kMsgCloseWhileCapturing);
        return false;
    }
    return CUieDocument::CanCloseFrame(view);
}

QString GetTraceDocTitle() {
    return TraceTitle();
}
