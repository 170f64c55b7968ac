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
#include "TraceGlobals.h"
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
// The buffer the digital word of each sample lies in (1-based).
constexpr std::int16_t kDigitalWordChannel = 4;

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

bool Capturing() {
    return g_nTraceState != kTraceIdle;
}
} // namespace

CRtmDoc::CRtmDoc() : m_nBufferBytes(ReadBufferBytes()) {
    if (TraceTitle().isEmpty())
        TraceTitle() = platform::resString(kTraceTitleId);
}

CRtmDoc::~CRtmDoc() = default;

int CRtmDoc::GetSamplingPeriodMs() {
    return SamplingPeriodMs(g_TraceConfig.SamplingIndex);
}

int CRtmDoc::GetTimeSpanMs() {
    return TimeSpanMs(g_TraceConfig.TimeDivIndex);
}

std::int32_t CRtmDoc::SamplesInBuffers() const {
    return g_TraceConfig.DigitalCount >= 1 ? wavetap::LoadCount(g_DigitalAreaLow)
                                           : wavetap::LoadCount(g_TraceArea);
}

QString CRtmDoc::SaveFolder() const {
    std::string folder;
    return QString::fromStdString(theApp.GetDataFolder(folder));
}

bool CRtmDoc::HasUnsavedWork() const {
    return g_bTraceUnsaved != 0;
}

QString CRtmDoc::SaveQuestion(const QString& name) const {
    return platform::checkedFormat(platform::resString(kSaveQuestionId), {platform::FormatArg::text(name)});
}

bool CRtmDoc::CanSave() {
    if (Capturing()) {
        ShowInfoMessage(kMsgSaveWhileCapturing);
        return false;
    }
    if (g_SodHeader.SampleCount == 0) {
        AskOk(kMsgNothingToSave, false);
        return false;
    }
    return true;
}

bool CRtmDoc::OnSaveDocument(const QString& path) {
    if (IsExtension(path, "CSV"))
        return ExportCsv(path);
    if (!IsExtension(path, "SOD"))
        AskOk(kMsgOtherExtension, false);
    return SaveTraceFile(path);
}

bool CRtmDoc::SaveTraceFile(const QString& path) {
    if (g_SodHeader.SampleCount == 0) {
        AskOk(kMsgNothingToSave, false);
        return false;
    }
    m_nAvailSamples = SamplesInBuffers();
    // Asked before any file is touched: Cancel saves nothing and keeps the file.
    if (g_TraceConfig.SaveWindowOnly == 1 && !AskOk(kAskSaveWindowOnly, true))
        return false;
    const SodStorePlan plan = PlanSodStore(g_SodHeader, m_nAvailSamples, g_TraceConfig.SaveWindowOnly,
                                           GetSamplingPeriodMs(), GetTimeSpanMs());
    if (plan.header.SampleCount <= 0) {
        AskOk(kMsgNothingToSave, false);
        return false;
    }
    SodSampleBuffers buffers;
    for (std::size_t b = 0; b < buffers.channel.size(); ++b)
        buffers.channel[b] = g_TraceArea.Data[b];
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
    g_bTraceUnsaved = 0;
    return true;
}

bool CRtmDoc::ExportCsv(const QString& path) {
    SSodHeader header = g_SodHeader;
    // Every sample there is, never more than the buffers hold.
    header.SampleCount = std::clamp(header.SampleCount, 0, SamplesInBuffers());
    TraceCsvSamples samples;
    for (std::size_t b = 0; b < samples.channel.size(); ++b)
        samples.channel[b] = g_TraceArea.Data[b];
    for (std::size_t j = 0; j < samples.bits.size(); ++j)
        samples.bits[j] = g_DigitalAreaLow.Bits[j];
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

void CRtmDoc::ReleaseTraceArea() {
    if (g_TraceArea.Data[0] != nullptr)
        DeleteIDTraceArea(kTraceAreaId, kRealTimeAreaKind);
    g_TraceArea = STraceArea{};
}

bool CRtmDoc::OnOpenDocument(const QString& path) {
    SSodCapture staged;
    SodLoadResult result;
    {
        const CUieWaitCursor wait;
        result = ReadSodFile(QFile::encodeName(path).toStdString(), m_nBufferBytes / 4, staged);
    }
    if (!result.ok()) {
        ShowInfoMessageText(SodLoadMessage(result, QFileInfo(path).fileName()));
        return false;
    }
    // From here the old samples go; the old header and configuration stay
    // until the new samples are in place.
    ReleaseTraceArea();
    if (GetTraceDataArea(kTraceAreaId, &g_TraceArea, m_nBufferBytes) != 1) {
        g_TraceArea = STraceArea{};
        ShowInfoMessage(kMsgNoTraceArea);
        return false;
    }
    const std::int32_t count = staged.header.SampleCount;
    std::strncpy(g_TraceArea.Name, "R1", sizeof g_TraceArea.Name);
    g_TraceArea.Capacity = m_nBufferBytes / 4;
    g_TraceArea.Count = count;
    g_TraceArea.Start = 0;
    g_TraceArea.Write = count - 1;
    g_TraceArea.State = WAVETAP_AREA_FULL;
    // A refused size frees the old bank buffer too.
    if (GetBnkStsArea(m_nBufferBytes) != 1) {
        g_pBankBuffCache = nullptr;
        ReleaseTraceArea();
        ShowInfoMessage(kMsgNoBankBuffer);
        return false;
    }
    g_pBankBuffCache = getBankBuff();
    CopySodSamples(staged,
                   {g_TraceArea.Data[0], g_TraceArea.Data[1], g_TraceArea.Data[2], g_TraceArea.Data[3]},
                   g_pBankBuffCache);
    if (staged.header.TraceConfig.DigitalCount >= 1 &&
        TrgDigitalMemSeparation(&g_TraceArea, kDigitalWordChannel, &g_DigitalAreaLow, &g_DigitalAreaHigh) !=
            1) {
        ReleaseTraceArea();
        ShowInfoMessage(kMsgDigitalSplitFailed);
        return false;
    }
    g_SodHeader = staged.header;
    g_TraceConfig = staged.header.TraceConfig;
    g_TraceConfigEdit = staged.header.TraceConfig;
    g_bTraceUnsaved = 0;
    FillLoadedPrintInfo(path, GetTimeSpanMs(), GetSamplingPeriodMs());
    return true;
}

bool CRtmDoc::SaveModified() {
    if (Capturing()) {
        ShowInfoMessage(kMsgCloseWhileCapturing);
        return false;
    }
    SetModifiedFlag(g_bTraceUnsaved != 0);
    return CUieDocument::SaveModified();
}

bool CRtmDoc::CanCloseFrame(CUieView* view) {
    if (Capturing()) {
        ShowInfoMessage(kMsgCloseWhileCapturing);
        return false;
    }
    return CUieDocument::CanCloseFrame(view);
}

QString GetTraceDocTitle() {
    return TraceTitle();
}
