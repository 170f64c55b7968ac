// The print descriptions of the real-time and the triggered trace: what a
// printed trace shows in its header and channel captions.
#include "CaptionFormat.h"
#include "LanguagePack.h"
#include "TextUtil.h"
#include "TrgAcs.h"

#include <cstring>
#include <mutex>

using namespace wavetap;

namespace {

// The program's window thread and its triggered-capture worker both fill the
// blocks.
std::mutex printMutex;

constexpr unsigned kTriggerFormatText = 14393;
constexpr unsigned kFilterFunctionText = 15449;
constexpr unsigned kFunction2Text = 15450;
constexpr unsigned kFunction3Text = 15451;
// The four ids must stay consecutive, because the code adds edge - 1: edge 1 reads 15453 and edge
// 4 reads 15456.
constexpr unsigned kRisingEdgeText = 15453; // then falling edge, low level, high level

// Pack texts are read into fixed buffers: a trigger text into 512 bytes, the
// format into 128.
constexpr std::size_t kTextBytes = 512;
constexpr std::size_t kFormatBytes = 128;

// Hands out a reference to a shared block, so callers hold printMutex for as long as they use it.
// Any kind other than kKindRealTime selects the triggered block.
SWaveInfForPrint& Block(int16_t kind) {
    CTrgAcs& acs = TheTrgAcs();
    return kind == kKindRealTime ? acs.PrintReal : acs.PrintHst;
}

// `bytes` counts the terminating zero, so a limit of 128 keeps at most 127 bytes of UTF-8.
QString PackText(unsigned id, std::size_t bytes) {
    return QString::fromStdString(cindral::CutUtf8(platform::loadedResString(id).toStdString(), bytes - 1));
}

QString CallerText(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// The code is an index: 0 gives "1ms" and 6 gives "100ms". A code outside the table, such as -1 or
// 7, falls back to a default that depends on the kind of trace.
const char* FilterTimeLabel(int code, int16_t kind) {
    static const char* const kLabels[] = {"1ms", "2ms", "5ms", "10ms", "20ms", "50ms", "100ms"};
    if (code >= 0 && code < static_cast<int>(std::size(kLabels)))
        return kLabels[code];
    return kind == kKindRealTime ? "50ms" : "5ms";
}

// N is deduced from the member pointer, so the copy limit follows the field's declared size and a
// resized field needs no change here. A null text returns 0 and leaves the field as it was.
template <std::size_t N>
int SetField(const char* exportName, int16_t kind, const char* text, char (SWaveInfForPrint::*field)[N]) {
    LogEntry(exportName);
    if (!text)
        return 0;
    std::lock_guard lock(printMutex);
    cindral::CopyToBuffer(text, Block(kind).*field, N);
    return 1;
}

} // namespace

extern "C" {

int getWaveInfForPrint(int16_t kind, SWaveInfForPrint* out) {
    LogEntry("getWaveInfForPrint");
    if (!out)
        return 0;
    std::lock_guard lock(printMutex);
    // The whole block is copied under the mutex, so the caller gets no half-written text and can
    // read its copy without locking.
    std::memcpy(out, &Block(kind), sizeof *out);
    return 1;
}

int setWaveInfForPrintFileName(int16_t kind, const char* text) {
    return SetField("setWaveInfForPrintFileName", kind, text, &SWaveInfForPrint::FileName);
}

int setWaveInfForPrintTimeStamp(int16_t kind, const char* text) {
    return SetField("setWaveInfForPrintTimeStamp", kind, text, &SWaveInfForPrint::TimeStamp);
}

int setWaveInfForPrintMcnType(int16_t kind, const char* text) {
    return SetField("setWaveInfForPrintMcnType", kind, text, &SWaveInfForPrint::MachineType);
}

int setWaveInfForPrintGraph(int16_t kind, const char* text1, const char* text2, const int16_t* triggerEdge,
                            const SWaveFilterSetting* filterSetting) {
    LogEntry("setWaveInfForPrintGraph");
    std::lock_guard lock(printMutex);
    SWaveInfForPrint& block = Block(kind);
    // Each null argument keeps what the block already holds, so a caller can update just some of
    // the parts; the result is 1 even if all are null.
    if (text1)
        cindral::CopyToBuffer(text1, block.GraphText1, sizeof block.GraphText1);
    if (text2)
        cindral::CopyToBuffer(text2, block.GraphText2, sizeof block.GraphText2);
    // The length comes from the block's field, so the caller's array must hold at least as many
    // elements.
    if (triggerEdge)
        std::memcpy(block.TriggerEdge, triggerEdge, sizeof block.TriggerEdge);
    if (filterSetting)
        block.FilterSetting = *filterSetting;
    return 1;
}

int setWaveInfForPrintTrgInf(int16_t kind, int channel, int channelKind, int triggerOn, int triggerEdge,
                             int channelFunction, int filterTime, int printTag, int triggerLevel,
                             const char* text1, const char* text2) {
    // Channels count from 0 and index the caption arrays directly; one out of range is refused
    // before anything changes, the print tag included.
    if (channel < 0 || channel >= kSlots)
        return 0;
    std::lock_guard lock(printMutex);
    SWaveInfForPrint& block = Block(kind);
    char* trigger = block.TriggerCaption[channel];
    char* function = block.FunctionCaption[channel];
    if (channelKind == 1) {
        // Kind 1 takes only edges 1 and 2 and builds the caption with level and texts, while kind
        // 2 below takes edges 1 to 4 and copies the edge text alone. The level is narrowed to a
        // signed 16 bit value, so 65535 is shown as -1. A pack format that fails the placeholder
        // check gives an empty caption.
        if (triggerOn && (triggerEdge == 1 || triggerEdge == 2)) {
            const std::string caption = FormatTriggerCaption(
                PackText(kTriggerFormatText, kFormatBytes),
                PackText(kRisingEdgeText + triggerEdge - 1, kTextBytes), static_cast<int16_t>(triggerLevel),
                CallerText(text1), CallerText(text2));
            cindral::CopyToBuffer(caption, trigger, kCaptionBytes);
        }
        if (channelFunction == 1) {
            // With filterTime 3 the pack text is followed by "-10ms"; with 9, which is outside the
            // table, by "-50ms" for the real-time trace and "-5ms" otherwise.
            const std::string caption = PackText(kFilterFunctionText, kTextBytes).toStdString() + "-" +
                                        FilterTimeLabel(filterTime, kind);
            cindral::CopyToBuffer(caption, function, kCaptionBytes);
        } else if (channelFunction == 2 || channelFunction == 3) {
            const unsigned id = channelFunction == 2 ? kFunction2Text : kFunction3Text;
            cindral::CopyToBuffer(PackText(id, kTextBytes).toStdString(), function, kCaptionBytes);
        }
    } else if (channelKind == 2) {
        if (triggerOn && triggerEdge >= 1 && triggerEdge <= 4)
            cindral::CopyToBuffer(PackText(kRisingEdgeText + triggerEdge - 1, kTextBytes).toStdString(),
                                  trigger, kCaptionBytes);
    } else {
        trigger[0] = '\0';
    }
    // The block has one tag for all channels, so the last accepted call decides it, whatever its
    // channelKind.
    block.PrintTag = printTag;
    return 1;
}

} // extern "C"
