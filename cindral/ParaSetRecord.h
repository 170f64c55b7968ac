// The parameter set record SPrdPara_Data that the parameter editor and the
// library share: a header and 1,500 parameter entries at fixed byte offsets.
// The editor reads and writes the documented fields directly, so the layout
// is a contract: every documented offset is asserted below. Fields marked
// "library" are this library's own use of bytes the editor never touches.
//
// The two pointer slots (option list at 2711, transfer buffer at 2743) hold
// 32-bit handles (ParaSetHandles.h), since a native pointer does not fit
// there on a 64-bit system.
//
// Fields that a drive transfer shares between its worker and the window that
// shows its progress (2723, 2727, 2731, 2735) are read and written through
// ParaSetFields.h while a transfer may run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cindral {
inline constexpr int kMaxParaEntries = 1500;
inline constexpr int kOptionFlagCount = 30;
inline constexpr int kOptionRecords = 1520;
inline constexpr std::size_t kOptionRecordBytes = 88;
inline constexpr std::size_t kOptionListBytes = kOptionRecords * kOptionRecordBytes; // 133,760
inline constexpr std::size_t kTransferRecordBytes = 3500;
inline constexpr std::size_t kTransferBufferBytes = kMaxParaEntries * kTransferRecordBytes; // 5,250,000
inline constexpr int kCommentMaxChars = 999;
inline constexpr std::size_t kCommentBufferBytes = 1004;
// The library's mark in a set it has filled (header offset 634).
inline constexpr std::int32_t kSetBuiltMark = 0x51504D53;
} // namespace cindral

#pragma pack(push, 1)

// One parameter entry (5,651 bytes).
struct SPrdPara_Entry {
    std::int32_t index;         // 0: 99 × (group − 1) + number
    std::int32_t changed;       // 4: changed marker; nonzero = waits for the drive
    char code[20];              // 8: function code text, e.g. "101"; first character = group code
    std::int32_t group;         // 28
    std::int32_t number;        // 32
    char name[100];             // 36
    std::int16_t displayFormat; // 136: low 3 bits decimals; nonzero = defined entry
    std::uint16_t valueFormat;  // 138: value format id (convertParaValue)
    std::uint8_t notation;      // 140: 0 decimal, 1 hexadecimal, other hexadecimal of the raw value
    double defaultValue;        // 141
    double maximum;             // 149
    double minimum;             // 157
    double step;                // 165: one raw step in display units
    std::uint8_t flags;         // 173: bit 0 shown without access level, bit 1 defined
    std::uint8_t listKind;      // 174 library: getParaListInfo
    std::uint8_t column8;       // 175: the chart's column-8 attribute
    std::uint8_t notEditable;   // 176: not edited by double-click
    std::uint8_t libraryFlags;  // 177 library: bit 0 the drive refuses writes
    char unit[26];              // 178
    char defaultText[20];       // 204: the default value as the engineer reads it
    char rangeText[5000];       // 224: range or choice text
    double value;               // 5224
    std::uint8_t reserved5232[8];
    double referenceValue; // 5240: the value last taken from a file or a drive
    std::uint8_t reserved5248;
    std::int32_t writeStatus; // 5249: 0 written, -79 no write permission, other nonzero failed
    double compareValue;      // 5253: the editor's
    std::uint8_t rowShown;    // 5261: the editor's
    std::uint8_t reserved5262[9];
    std::uint8_t optionMarker; // 5271: the entry's option group is enabled
    std::int16_t accessLevel;  // 5272: 0 everybody, 1 level 1 or 2, 2 level 2
    char text5274[51];         // 5274
    char texts5325[8][40];     // 5325
    std::uint8_t reserved5645[5];
    std::uint8_t marked; // 5650: the editor's mark
};

// One record of the option list (88 bytes). A negative identifier ends the list.
struct SPrdOptionRecord {
    std::int32_t id;
    std::int32_t entry;
    char text[80];
};

// The set record (8,482,261 bytes).
struct SPrdPara_Data {
    char title[20];               // 0
    char stamp[50];               // 20: time stamp of a new default set
    char path[260];               // 70: file path or document name
    char modelText[260];          // 330: written by the library; the ROM check reads it
    std::int32_t constructArg;    // 590
    std::int32_t setKind;         // 594: model series
    std::int32_t zero598;         // 598
    std::int32_t zero602;         // 602
    std::int32_t zero606;         // 606
    std::int16_t zero610;         // 610
    std::uint8_t reserved612[2];  // 612
    std::int32_t zero614;         // 614
    std::int32_t zero618;         // 618
    std::int32_t zero622;         // 622
    std::int32_t modelCode;       // 626 library: P3.99 of the set's model
    std::int32_t modelType;       // 630 library: servo-type index of the model
    std::int32_t builtMark;       // 634 library: kSetBuiltMark once filled
    std::int32_t modelVariant;    // 638 library: the variant setSetModel chose
    std::uint8_t reserved642[10]; // 642
    std::uint8_t modelMismatch;   // 652: the drive's P3.91 differs (set before a write)
    char comment[1004];           // 653 library: the set's comment
    std::uint8_t reserved1657[1054];
    std::uint32_t optionListHandle; // 2711: handle of the option list, or 0
    std::int32_t entriesInUse;      // 2715
    std::int32_t zero2719;          // 2719
    std::int32_t resultCode;        // 2723: last result; -31 written here cancels a transfer
    std::int32_t writtenCount;      // 2727: parameters written so far
    std::int32_t progressTotal;     // 2731
    std::int32_t progressDone;      // 2735: negative = failed
    std::int32_t reserved2739;      // 2739
    std::uint32_t transferBuffer;   // 2743: handle of the application's transfer buffer
    char setName[50];               // 2747
    char secondName[260];           // 2797
    std::uint8_t reserved3057[2048];
    std::int32_t optionGroupCount; // 5105
    std::int32_t optionFlags[30];  // 5109
    std::uint8_t reserved5229[260];
    char romText[260];            // 5489: model and ROM text taken over from a drive
    std::int32_t headerBlock;     // 5749: the set begins with entries outside the groups
    std::int32_t headerBlockEnd;  // 5753: last entry of that block
    std::int32_t romTextSet;      // 5757: 1 once 5489 was set by the editor
    SPrdPara_Entry entries[1500]; // 5761: entry i (1-based) at 110 + i × 5,651
};

#pragma pack(pop)

static_assert(sizeof(SPrdPara_Entry) == 5651);
static_assert(offsetof(SPrdPara_Entry, changed) == 4);
static_assert(offsetof(SPrdPara_Entry, code) == 8);
static_assert(offsetof(SPrdPara_Entry, group) == 28);
static_assert(offsetof(SPrdPara_Entry, number) == 32);
static_assert(offsetof(SPrdPara_Entry, name) == 36);
static_assert(offsetof(SPrdPara_Entry, displayFormat) == 136);
static_assert(offsetof(SPrdPara_Entry, valueFormat) == 138);
static_assert(offsetof(SPrdPara_Entry, notation) == 140);
static_assert(offsetof(SPrdPara_Entry, defaultValue) == 141);
static_assert(offsetof(SPrdPara_Entry, maximum) == 149);
static_assert(offsetof(SPrdPara_Entry, minimum) == 157);
static_assert(offsetof(SPrdPara_Entry, step) == 165);
static_assert(offsetof(SPrdPara_Entry, flags) == 173);
static_assert(offsetof(SPrdPara_Entry, column8) == 175);
static_assert(offsetof(SPrdPara_Entry, notEditable) == 176);
static_assert(offsetof(SPrdPara_Entry, unit) == 178);
static_assert(offsetof(SPrdPara_Entry, defaultText) == 204);
static_assert(offsetof(SPrdPara_Entry, rangeText) == 224);
static_assert(offsetof(SPrdPara_Entry, value) == 5224);
static_assert(offsetof(SPrdPara_Entry, referenceValue) == 5240);
static_assert(offsetof(SPrdPara_Entry, writeStatus) == 5249);
static_assert(offsetof(SPrdPara_Entry, compareValue) == 5253);
static_assert(offsetof(SPrdPara_Entry, rowShown) == 5261);
static_assert(offsetof(SPrdPara_Entry, optionMarker) == 5271);
static_assert(offsetof(SPrdPara_Entry, accessLevel) == 5272);
static_assert(offsetof(SPrdPara_Entry, text5274) == 5274);
static_assert(offsetof(SPrdPara_Entry, texts5325) == 5325);
static_assert(offsetof(SPrdPara_Entry, marked) == 5650);

static_assert(sizeof(SPrdOptionRecord) == cindral::kOptionRecordBytes);

static_assert(sizeof(SPrdPara_Data) == 8'482'261);
static_assert(offsetof(SPrdPara_Data, stamp) == 20);
static_assert(offsetof(SPrdPara_Data, path) == 70);
static_assert(offsetof(SPrdPara_Data, modelText) == 330);
static_assert(offsetof(SPrdPara_Data, constructArg) == 590);
static_assert(offsetof(SPrdPara_Data, setKind) == 594);
static_assert(offsetof(SPrdPara_Data, zero598) == 598);
static_assert(offsetof(SPrdPara_Data, zero602) == 602);
static_assert(offsetof(SPrdPara_Data, zero606) == 606);
static_assert(offsetof(SPrdPara_Data, zero610) == 610);
static_assert(offsetof(SPrdPara_Data, zero614) == 614);
static_assert(offsetof(SPrdPara_Data, zero618) == 618);
static_assert(offsetof(SPrdPara_Data, zero622) == 622);
static_assert(offsetof(SPrdPara_Data, modelMismatch) == 652);
static_assert(offsetof(SPrdPara_Data, comment) == 653);
static_assert(offsetof(SPrdPara_Data, optionListHandle) == 2711);
static_assert(offsetof(SPrdPara_Data, entriesInUse) == 2715);
static_assert(offsetof(SPrdPara_Data, zero2719) == 2719);
static_assert(offsetof(SPrdPara_Data, resultCode) == 2723);
static_assert(offsetof(SPrdPara_Data, writtenCount) == 2727);
static_assert(offsetof(SPrdPara_Data, progressTotal) == 2731);
static_assert(offsetof(SPrdPara_Data, progressDone) == 2735);
static_assert(offsetof(SPrdPara_Data, transferBuffer) == 2743);
static_assert(offsetof(SPrdPara_Data, setName) == 2747);
static_assert(offsetof(SPrdPara_Data, secondName) == 2797);
static_assert(offsetof(SPrdPara_Data, optionGroupCount) == 5105);
static_assert(offsetof(SPrdPara_Data, optionFlags) == 5109);
static_assert(offsetof(SPrdPara_Data, romText) == 5489);
static_assert(offsetof(SPrdPara_Data, headerBlock) == 5749);
static_assert(offsetof(SPrdPara_Data, headerBlockEnd) == 5753);
static_assert(offsetof(SPrdPara_Data, romTextSet) == 5757);
static_assert(offsetof(SPrdPara_Data, entries) == 5761);
// Entry i (1-based) starts at 110 + i × 5,651.
static_assert(offsetof(SPrdPara_Data, entries) == 110 + 1 * 5651);
static_assert(offsetof(SPrdPara_Data, entries) + 1499 * sizeof(SPrdPara_Entry) == 110 + 1500 * 5651);

namespace cindral {

// Whether the user sees the entry with the access levels granted: an entry
// shown without a level always, a level-1 entry with level 1 or 2, a level-2
// entry with level 2.
inline bool EntryShownAtLevels(const SPrdPara_Entry& e, bool level1, bool level2) {
    if (e.flags & 1)
        return true;
    if (e.accessLevel == 1)
        return level1 || level2;
    if (e.accessLevel == 2)
        return level2;
    return false;
}

// Entry i (1-based) of a set; null outside 1..1500.
inline SPrdPara_Entry* EntryOf(SPrdPara_Data* set, int i) {
    return set && i >= 1 && i <= kMaxParaEntries ? &set->entries[i - 1] : nullptr;
}
inline const SPrdPara_Entry* EntryOf(const SPrdPara_Data* set, int i) {
    return set && i >= 1 && i <= kMaxParaEntries ? &set->entries[i - 1] : nullptr;
}

// The number of entries in use, held to 0..1500 whatever the header says.
inline int EntriesInUse(const SPrdPara_Data* set) {
    const int count = set ? set->entriesInUse : 0;
    return count < 0 ? 0 : count > kMaxParaEntries ? kMaxParaEntries : count;
}

} // namespace cindral
