/*
 * Keeps one parameter record and makes the library calls that fill, change, save and format it.
 * The record refers to the option list and the transfer buffer by registered handles, not
 * pointers, so AttachBlocks runs before loads, saves and transfers, and again after a job's record
 * was copied in. A drive transfer has two halves: MakeReadJob or MakeWriteJob builds a job from
 * the record, and AdoptTransfer copies the finished job's record back. The formatting and compare
 * functions are static and work on single entries.
 */
#include "PrmDataSet.h"

#include "ConfigFiles.h"
#include "ErrorTexts.h"
#include "LanguagePack.h"
#include "ParaAuthority.h"
#include "ParaSet.h"
#include "ParaSetHandles.h"
#include "ParamCodeText.h"
#include "PrmTransferJob.h"
#include "ResultCodes.h"
#include "TextUtil.h"
#include "ValueFormat.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kUnsetTextId = 15487;        // what a text shows before the library filled it
constexpr unsigned kNumericRangeId = 14816;     // "%1 .. %2"
constexpr unsigned kWriteErrorId = 14817;       // "write error %1: %2"
constexpr unsigned kLimitedByOtherId = 23041;   // restriction −41
constexpr unsigned kRatioOutOfBoundsId = 23042; // restriction −42
constexpr int kErrorTextBytes = 600;

void FillText(char* field, std::size_t size, const std::string& text) {
    cindral::CopyToBuffer(text, field, size);
}

template <std::size_t N> void FillText(char (&field)[N], const std::string& text) {
    FillText(field, N, text);
}

QString LibraryErrorText(int code) {
    char text[kErrorTextBytes] = {};
    getErrorText(code, kErrorTextBytes, text);
    return QString::fromUtf8(text);
}

bool NumericListKind(int kind) {
    return kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 12 || kind == 14;
}

// An access level `level` lets the entry take part in a compare.
bool AccessGranted(int level, bool bothFlagged) {
    // Negative levels shut the entry out whatever the authorities are; level 1 accepts either
    // authority, and levels from 2 up need g_bParaAuthority2.
    if (level < 0)
        return false;
    if (level == 0)
        return bothFlagged;
    if (level == 1)
        return g_bParaAuthority1 || g_bParaAuthority2;
    return g_bParaAuthority2;
}

std::string PathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

std::optional<std::uint32_t> ReadOptionItemMask(int kind) {
    std::string text;
    ReadModelIniString(text, "OptionList", "ItemList" + std::to_string(kind), kind);
    if (text.empty())
        return std::nullopt;
    bool parsed = false;
    // For example "1F" gives bits 0 to 4. Text that does not parse, or needs more than 32 bits,
    // gives 0, which NewDefaultSet takes as no groups; an empty value it takes as all groups.
    const std::uint32_t mask = QString::fromStdString(text).trimmed().toUInt(&parsed, 16);
    return parsed ? mask : 0u;
}

// The span does not own its memory: the buffer has to outlive the handle that AttachBlocks
// registers for it.
CPrmDataSet::CPrmDataSet(int nArg, std::span<char> transferBuffer)
    : m_nKind(nArg), m_transferBuffer(transferBuffer) {
    // Every byte starts cleared, so nothing the library does not fill is
    // read as left-over memory.
    std::memset(static_cast<void*>(&m_set), 0, sizeof m_set);
    const std::string unset = platform::resString(kUnsetTextId).toStdString();
    FillText(m_set.title, unset);
    FillText(m_set.stamp, unset);
    FillText(m_set.comment, unset);
    m_set.constructArg = nArg;
    for (SPrdPara_Entry& e : m_set.entries) {
        FillText(e.code, unset);
        FillText(e.name, unset);
        FillText(e.unit, unset);
        FillText(e.defaultText, unset);
        FillText(e.rangeText, unset);
        FillText(e.text5274, unset);
        for (auto& text : e.texts5325)
            FillText(text, unset);
    }
}

namespace {
CPrmDataSet::GoneListener goneListener = nullptr;
} // namespace

void CPrmDataSet::SetGoneListener(GoneListener listener) {
    goneListener = listener;
}

CPrmDataSet::~CPrmDataSet() {
    if (goneListener)
        goneListener(this);
    // The handles go before the members are destroyed, so none stays registered for an option list
    // already freed.
    cindral::ReleaseParaBlock(m_optionListHandle);
    cindral::ReleaseParaBlock(m_transferHandle);
}

void CPrmDataSet::NewOptionList() {
    // The old handle is released before the assignment below frees its array. Setting it to 0
    // keeps the destructor from seeing a stale handle if the allocation throws.
    cindral::ReleaseParaBlock(m_optionListHandle);
    m_optionListHandle = 0;
    m_pOptionList = std::make_unique<SPrdOptionRecord[]>(cindral::kOptionRecords);
    m_pOptionList[0].id = -1;
    m_optionListHandle = cindral::RegisterParaBlock(m_pOptionList.get(), cindral::kOptionListBytes);
    m_set.optionListHandle = m_optionListHandle;
}

void CPrmDataSet::AttachBlocks() {
    m_set.optionListHandle = m_optionListHandle;
    if (m_transferHandle == 0)
        m_transferHandle = cindral::RegisterParaBlock(m_transferBuffer.data(), m_transferBuffer.size());
    m_set.transferBuffer = m_transferHandle;
}

short CPrmDataSet::NewDefaultSet(int servoType) {
    NewOptionList();
    AttachBlocks();
    m_set.optionGroupCount = 0;
    const std::uint32_t mask = ReadOptionItemMask(servoType).value_or(0xFFFFFFFFu);
    // Bit i decides flag i: a mask of 0x5 sets flags 0 and 2 and clears the others. The shift is
    // defined only for i below 32, so kOptionFlagCount must not pass 32.
    for (int i = 0; i < cindral::kOptionFlagCount; ++i)
        m_set.optionFlags[i] = mask >> i & 1u ? 1 : 0;
    const short result = loadParaSet(nullptr, nullptr, m_nKind, 1, &m_set);
    // The stamp is set whatever the library returned.
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = locale.toString(now.date(), QLocale::ShortFormat).left(59) + QStringLiteral(" - ") +
                          now.time().toString(QStringLiteral("HH:mm:ss")).left(59);
    FillText(m_set.stamp, stamp.toStdString());
    return result;
}

short CPrmDataSet::LoadFromFile(const QString& path) {
    AttachBlocks();
    // The file goes into a fresh list only once it has been read whole: a
    // refused file leaves the old list.
    auto list = std::make_unique<SPrdOptionRecord[]>(cindral::kOptionRecords);
    list[0].id = -1;
    const std::uint32_t handle = cindral::RegisterParaBlock(list.get(), cindral::kOptionListBytes);
    // The library is given the list through this handle, so the record points at the new list
    // during the call and has to be switched back if the load fails.
    m_set.optionListHandle = handle;
    const short result = loadParaSet(PathBytes(path).c_str(), nullptr, m_nKind, 1, &m_set);
    if (result != cindral::kOk) {
        cindral::ReleaseParaBlock(handle);
        if (!m_pOptionList)
            NewOptionList();
        m_set.optionListHandle = m_optionListHandle;
        return result;
    }
    // The release comes before the move, since the move frees the old array. The new handle stays
    // valid because moving the pointer leaves the array where it is.
    cindral::ReleaseParaBlock(m_optionListHandle);
    m_pOptionList = std::move(list);
    m_optionListHandle = handle;
    m_set.optionListHandle = handle;
    // The list always ends within its room.
    const auto end = std::find_if(m_pOptionList.get(), m_pOptionList.get() + cindral::kOptionRecords,
                                  [](const SPrdOptionRecord& r) { return r.id < 0; });
    // With no end record found, the last record is given up to become one, so a walk to a negative
    // id stops inside the array.
    if (end == m_pOptionList.get() + cindral::kOptionRecords)
        m_pOptionList[cindral::kOptionRecords - 1].id = -1;
    return result;
}

short CPrmDataSet::SaveToFile(const QString& path) {
    AttachBlocks();
    m_set.resultCode = 0;
    applyOptionFlags(&m_set);
    return saveParaSet(PathBytes(path).c_str(), nullptr, m_nKind, 1, &m_set, g_bParaAuthority1 ? 1 : 0,
                       g_bParaAuthority2 ? 1 : 0, 1, 0);
}

void CPrmDataSet::CopyFrom(const SPrdPara_Data* source) {
    if (!source || source == &m_set)
        return;
    const auto* sourceList = static_cast<const SPrdOptionRecord*>(
        cindral::ResolveParaBlock(source->optionListHandle, cindral::kOptionListBytes));
    copyParaSet(source, &m_set);
    if (m_pOptionList) {
        // The contents are copied, not the handle, so the two sets keep separate lists. A source
        // that resolves to this same array needs no copy; one that resolves to nothing empties the
        // list.
        if (sourceList && sourceList != m_pOptionList.get())
            std::memcpy(static_cast<void*>(m_pOptionList.get()), sourceList, cindral::kOptionListBytes);
        else if (!sourceList)
            m_pOptionList[0].id = -1;
        m_pOptionList[cindral::kOptionRecords - 1].id = -1;
        m_set.optionListHandle = m_optionListHandle;
    }
}

short CPrmDataSet::SetValue(int entry, double value) {
    return setParaValue(&m_set, entry, value);
}

QString CPrmDataSet::GetComment() const {
    char text[cindral::kCommentBufferBytes] = {};
    if (getComment(&m_set, text) != cindral::kOk)
        return {};
    return QString::fromUtf8(text);
}

void CPrmDataSet::SetComment(const QString& text) {
    setComment(&m_set, text.left(cindral::kCommentMaxChars).toUtf8().constData());
}

void CPrmDataSet::SetRomVersionText(const std::string& text) {
    FillText(m_set.romText, text);
    m_set.romTextSet = 1;
}

QString CPrmDataSet::GetRangeText(int entry) const {
    const SPrdPara_Entry* e = GetEntry(entry);
    if (!e)
        return {};
    int kind = 0;
    if (getParaListInfo(&m_set, entry, &kind) == cindral::kOk && NumericListKind(kind)) {
        const auto whole = [](double v) {
            // The clamp stays just under 2^63, about 9.22e18, so the cast is defined; NaN and
            // infinities become 0. Limits of 0.5 and 99.9 become 0 and 99.
            return std::isfinite(v) ? static_cast<long long>(std::trunc(std::clamp(v, -9.2e18, 9.2e18)))
                                    : 0LL;
        };
        return platform::resString(kNumericRangeId).arg(whole(e->minimum)).arg(whole(e->maximum));
    }
    return QString::fromUtf8(e->rangeText, static_cast<int>(strnlen(e->rangeText, sizeof e->rangeText)));
}

QString CPrmDataSet::GetRestrictionText(int entry) const {
    const SPrdPara_Entry* e = GetEntry(entry);
    if (!e)
        return {};
    const QString head = QStringLiteral("(%1): ").arg(entry);
    // A failed write wins over a restriction, and a restriction over the plain range; other
    // restriction results, 0 included, fall to the range.
    if (e->writeStatus != 0)
        return head +
               platform::resString(kWriteErrorId).arg(e->writeStatus).arg(LibraryErrorText(e->writeStatus));
    switch (getParaRestriction(&m_set, entry)) {
    case -41:
        return head + platform::resString(kLimitedByOtherId);
    case -42:
        return head + platform::resString(kRatioOutOfBoundsId);
    default:
        return head + GetRangeText(entry);
    }
}

bool CPrmDataSet::HasPendingEntries() const {
    return std::any_of(std::begin(m_set.entries), std::end(m_set.entries), [](const SPrdPara_Entry& e) {
        return e.displayFormat != 0 && (e.writeStatus != 0 || e.changed != 0);
    });
}

std::shared_ptr<CPrmTransferJob> CPrmDataSet::MakeReadJob(int target, int readMode) {
    AttachBlocks();
    // With no list yet, AttachBlocks has stored handle 0. NewOptionList registers a list and
    // updates the record before the job is built from it.
    if (!m_pOptionList)
        NewOptionList();
    CPrmTransferJob::Request request;
    request.direction = CPrmTransferJob::Direction::FromDrive;
    request.target = target;
    request.kind = m_nKind;
    request.mode = readMode;
    return std::make_shared<CPrmTransferJob>(m_set, request);
}

// optionB comes before optionA in the argument list; swapping them still compiles, because both
// are int.
std::shared_ptr<CPrmTransferJob> CPrmDataSet::MakeWriteJob(int target, int mode, int /*spare*/, int optionB,
                                                           int optionA) {
    AttachBlocks();
    CPrmTransferJob::Request request;
    request.direction = CPrmTransferJob::Direction::ToDrive;
    request.target = target;
    request.kind = m_nKind;
    request.mode = mode;
    request.level1 = g_bParaAuthority1;
    request.level2 = g_bParaAuthority2;
    request.optionA = optionA;
    request.optionB = optionB;
    return std::make_shared<CPrmTransferJob>(m_set, request);
}

int CPrmDataSet::AdoptTransfer(const CPrmTransferJob& job) {
    if (!job.IsFinished()) {
        // Given up: the worker still runs on the job's copy; this set stays
        // as it was, and says why.
        m_set.resultCode = cindral::kCancelled;
        m_set.progressDone = -1;
        return cindral::kCancelled;
    }
    // This brings in the handle fields of the job's copy too, so AttachBlocks must follow to put
    // this set's own back.
    std::memcpy(static_cast<void*>(&m_set), &job.Record(), sizeof m_set);
    AttachBlocks();
    return job.Result();
}

std::uint32_t CPrmDataSet::HexWord(double number) {
    const double cut = std::trunc(number);
    std::int64_t whole = 0;
    // Numbers from 9.2e18 outward are pinned to the ends of the 64-bit range and NaN or infinity
    // gives 0, so the cast is defined. The return keeps the low 32 bits: 255.9 gives 0xFF, -2.5
    // gives 0xFFFFFFFE and 4294967296 gives 0.
    if (std::isfinite(cut))
        whole = cut >= 9.2e18 ? INT64_MAX : cut <= -9.2e18 ? INT64_MIN : static_cast<std::int64_t>(cut);
    return static_cast<std::uint32_t>(whole);
}

QString CPrmDataSet::HexText(double number) {
    return QStringLiteral("0x") + QString::number(HexWord(number), 16).toUpper();
}

QString CPrmDataSet::FormatEntryField(const SPrdPara_Entry& entry, int field) {
    double number = 0;
    switch (field) {
    case kValueField:
        number = entry.value;
        break;
    case kMaximumField:
        number = entry.maximum;
        break;
    case kMinimumField:
        number = entry.minimum;
        break;
    case kDefaultField:
        number = entry.defaultValue;
        break;
    default:
        return {};
    }
    // Notation 1 shows the number itself in hexadecimal without converting it; other nonzero
    // notations show the raw value in hexadecimal, and 0 shows text.
    if (entry.notation == 1)
        return HexText(number);
    int raw = 0;
    int info = 0;
    // The first call turns the number into its raw value, and the second goes back from raw to
    // text. The text is thus made from the raw value, not from the number passed in.
    if (convertParaValue(entry.valueFormat, 0, nullptr, number, &raw, &info, nullptr, nullptr, 0, 0, 0) != 0)
        return {};
    if (entry.notation != 0)
        return HexText(static_cast<double>(raw));
    double value = 0;
    char text[cindral::kValueTextBytes] = {};
    if (convertParaValue(entry.valueFormat, raw, &value, 0, nullptr, &info, nullptr, text, 0, 0, 0) != 0)
        return {};
    return QString::fromUtf8(text, static_cast<int>(strnlen(text, sizeof text)));
}

QString CPrmDataSet::GetEntryValueFormat(const SPrdPara_Entry& entry, double value) {
    if (entry.notation == 1)
        return QStringLiteral("0x%X");
    int raw = 0;
    int info = 0;
    // Only the decimals are wanted: they arrive even when the value does not
    // convert, and an unknown format leaves none.
    static_cast<void>(
        convertParaValue(entry.valueFormat, 0, nullptr, value, &raw, &info, nullptr, nullptr, 0, 0, 0));
    // The decimals sit in bits 8 to 11 of info: 0x0200 gives 2 and "%.2lf", while 0x0700 gives 7,
    // which is cut to 5. An info left at 0 gives "%.0lf".
    const int decimals = std::min((info >> 8) & 0xF, 5);
    return QStringLiteral("%.%1lf").arg(decimals);
}

int CPrmDataSet::CompareEntries(const SPrdPara_Entry& a, const SPrdPara_Entry& b, QString* line1,
                                QString* line2) {
    const QString textA = FormatEntryField(a, kValueField);
    const QString textB = FormatEntryField(b, kValueField);
    const std::string code(a.code, strnlen(a.code, sizeof a.code));
    const QString label = QString::fromStdString(MakeFunctionCodeName(code));
    const QString name = QString::fromUtf8(a.name, static_cast<int>(strnlen(a.name, sizeof a.name)));
    // Both lines are filled before the access test, so a caller gets them even with
    // kNotComparable. Code and name come from a alone; the padding to 20 widens short values but
    // does not cut long ones.
    if (line1)
        *line1 = QStringLiteral("%1: %2\t%3\t%4")
                     .arg(label.rightJustified(3), name, textA.leftJustified(20), textB.leftJustified(20));
    if (line2)
        *line2 =
            QStringLiteral("%1\t%2\t%3").arg(QString::fromStdString(code).rightJustified(3), textA, textB);
    if (!AccessGranted(a.accessLevel, a.flags != 0 && b.flags != 0))
        return kNotComparable;
    // Values that differ but read alike count as the same: if 1.001 and 1.004 both show as "1.00",
    // the result is kSame.
    if (a.value == b.value || textA == textB)
        return kSame;
    return kDifferent;
}
