// The in-memory parameter set of one drive model, owned by a parameter
// document (and made on its own for compares and the new-set dialogs): the
// library's set record SPrdPara_Data, laid out at the offsets the library
// and the editor share, plus the option list the library fills and the
// chart page extends. The library creates the contents (defaults of a model,
// a parameter file, a drive) and consumes them (a file, a drive); this class
// starts those operations, edits values through the library, formats and
// compares entries and tells which entries still wait for the drive.
//
// A drive transfer is a job the set hands out: it works on a copy of the
// record, the caller runs it (under the progress dialog, see
// PrmTransferRun.h) and the set adopts the copy once the job has ended, on
// the GUI thread. A job that has to be given up never touches this set.
//
// The record is 8.48 MB: a set always lives on the heap and is never copied
// by value.
#pragma once

#include "ParaSetRecord.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

// The option groups `[OptionList] ItemList<kind>` of the servo-type file of
// index `kind` switches on, bit i for group i; nullopt when the value is
// empty, 0 when it is not a hexadecimal number.
std::optional<std::uint32_t> ReadOptionItemMask(int kind);

class CPrmTransferJob;

class CPrmDataSet {
public:
    // Comparison results of CompareEntries.
    enum CompareResult { kNotComparable = 0, kSame = 1, kDifferent = 2 };
    // Field selectors of FormatEntryField.
    enum Field { kValueField = 0, kMaximumField = 1, kMinimumField = 2, kDefaultField = 4 };

    // `transferBuffer` is the application's buffer that drive transfers of
    // the set's record point at; empty for a set that never meets a drive.
    explicit CPrmDataSet(int nArg, std::span<char> transferBuffer = {});
    virtual ~CPrmDataSet();
    CPrmDataSet(const CPrmDataSet&) = delete;
    CPrmDataSet& operator=(const CPrmDataSet&) = delete;

    // Called with every set as it is destroyed, so a window that shows a set
    // without owning it (the information window) lets it go first. One
    // listener for the program; null for none.
    using GoneListener = void (*)(const CPrmDataSet* set);
    static void SetGoneListener(GoneListener listener);

    // The record every library call receives.
    SPrdPara_Data* Record() { return &m_set; }
    const SPrdPara_Data* Record() const { return &m_set; }

    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }

    // Entry `i` (1-based); null outside 1..1500.
    SPrdPara_Entry* GetEntry(int i) { return cindral::EntryOf(&m_set, i); }
    const SPrdPara_Entry* GetEntry(int i) const { return cindral::EntryOf(&m_set, i); }
    int GetEntryCount() const { return cindral::EntriesInUse(&m_set); }
    // The option list (1,520 records, always ended by a record with a
    // negative identifier), or null before the set was first filled.
    SPrdOptionRecord* GetOptionList() { return m_pOptionList.get(); }

    // A default set of the set's kind; the option flags come
    // from the servo type's [OptionList] ItemList<servoType> mask.
    short NewDefaultSet(int servoType);
    // Reads a parameter file; on failure the set's entries are unchanged.
    short LoadFromFile(const QString& path);
    // Writes the set to a parameter file atomically.
    short SaveToFile(const QString& path);
    // Takes the whole record of `source` (and its option list into this
    // set's own list).
    void CopyFrom(const SPrdPara_Data* source);

    // Stores a value through the library (checked, rounded, marked changed).
    short SetValue(int entry, double value);
    QString GetComment() const;
    // Keeps at most 999 characters.
    void SetComment(const QString& text);
    // The model and ROM text taken over from a drive (header 5489).
    void SetRomVersionText(const std::string& text);

    // "min .. max" of a numeric parameter, the choices of a list parameter.
    QString GetRangeText(int entry) const;
    // Why the entry's value is refused or restricted: its last write error,
    // a rule between parameters, else its range.
    QString GetRestrictionText(int entry) const;
    // Some defined entry is changed or has a failed write.
    bool HasPendingEntries() const;

    // A read of the whole set from connection entry `target`. `readMode` 1
    // takes the values as the drive's own (clears the change marks).
    std::shared_ptr<CPrmTransferJob> MakeReadJob(int target, int readMode);
    // A write of the set to connection entry `target` in write `mode` (0..5,
    // see saveParaSet). `optionA` reads each written value back, `optionB`
    // allows P2.97. `spare` is not used.
    std::shared_ptr<CPrmTransferJob> MakeWriteJob(int target, int mode, int spare, int optionB, int optionA);
    // Takes what a job of this set left once it has ended (the values read,
    // or the write statuses and the written count, and the result code) and
    // returns its result: 0, −31 when cancelled, or the library's code; a
    // failed read leaves the entries as they were. A job the dialog gave up
    // is still running on its copy: the set takes nothing from it, is marked
    // cancelled and −31 is returned.
    int AdoptTransfer(const CPrmTransferJob& job);

    // One entry.
    static double GetEntryValue(const SPrdPara_Entry& entry) { return entry.value; }
    static bool IsHexEntry(const SPrdPara_Entry& entry) { return entry.notation == 1; }
    // The value, maximum, minimum or default as the engineer reads it; empty
    // when it cannot be converted.
    static QString FormatEntryField(const SPrdPara_Entry& entry, int field);
    // The 32-bit word a hexadecimal entry shows for `number`: its fraction
    // cut off, through a 64-bit signed integer, so a negative number shows
    // as its two's complement (−1 as 0xFFFFFFFF).
    static std::uint32_t HexWord(double number);
    // "0x%X" of HexWord(number).
    static QString HexText(double number);
    // A printf format for `value` with the decimals of the entry's value
    // format ("%.2lf"), or "0x%X" for a hexadecimal entry.
    static QString GetEntryValueFormat(const SPrdPara_Entry& entry, double value);
    // Compares entry `a` with `b` for the compare report: kNotComparable
    // when the access level hides `a`, kSame, or kDifferent; `line1` and
    // `line2` (may be null) receive the two report lines.
    static int CompareEntries(const SPrdPara_Entry& a, const SPrdPara_Entry& b, QString* line1,
                              QString* line2);

private:
    // Replaces the option list by an empty one (end record only).
    void NewOptionList();
    // Points the record at this set's option list and the transfer buffer.
    void AttachBlocks();

    SPrdPara_Data m_set;
    int m_nKind;
    std::span<char> m_transferBuffer;
    std::unique_ptr<SPrdOptionRecord[]> m_pOptionList;
    std::uint32_t m_optionListHandle = 0;
    std::uint32_t m_transferHandle = 0;
};
