/*
 * Fills the analog and digital catalogues from INI files. The main file decides which types take
 * part; for each of these a SourceFile holds the type's own file while a table reader copies its
 * numbered keys into fixed-size records. Integer keys are read with -1 as the default, and counts
 * are limited only from above, so a missing count stays negative and its loop reads nothing.
 */
#include "TraceSources.h"

#include "ConfigFiles.h"
#include "IniFile.h"
#include "TraceText.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

const char* const kMainSection = "Oscilloscope";
const char* const kSourceSection = "Scope_Source_Type";

// A main-file integer as ReadMainIniInt reads it: an empty or missing value
// takes the default.
int mainInt(const platform::IniSnapshot& mainIni, const std::string& key, int defaultValue) {
    const std::string text = mainIni.value(kMainSection, key).value_or(std::string());
    return text.empty() ? defaultValue : ParseLeadingInt(text);
}

// The servo-type file of type t, parsed once for one load; missing when the
// program folder or the file's name is unknown.
std::optional<std::string> servoTypeFilePath(int type) {
    std::string name;
    GetModelIniFileName(type, name);
    std::string folder;
    if (name.empty() || GetProgramFolder(folder) != 0)
        return std::nullopt;
    // The two parts are joined without a separator, so the folder text has to end with one.
    return folder + name;
}

class SourceFile {
public:
    explicit SourceFile(int type) : m_file(servoTypeFilePath(type).value_or(std::string())) {}
    int Int(const std::string& key, int defaultValue) const {
        return ReadLayerIntIn(m_file, kSourceSection, key, defaultValue);
    }
    std::string Text(const std::string& key) const { return ReadLayerStringIn(m_file, kSourceSection, key); }

private:
    platform::IniSnapshot m_file;
};

// A number as the C library's atof reads it, in the C locale: 0.0 for an
// empty or non-numeric text.
float parseFloat(const std::string& text) {
    return static_cast<float>(ParseLeadingDouble(text));
}

void readAnalogTable(const SourceFile& file, STraceSourceTable& table) {
    // Resetting the whole table keeps records beyond the new count, and fields no key fills, from
    // carrying over an earlier load.
    table = STraceSourceTable{};
    table.count = std::min(file.Int("Analog_NumofData", -1), kAnalogSources);
    for (int n = 1; n <= table.count; ++n) {
        const std::string at = std::to_string(n);
        // Keys count from 1 and records from 0, so Analog_Name1 goes to records[0].
        STraceSource& source = table.records[static_cast<std::size_t>(n - 1)];
        // The default -1 becomes 255 when narrowed to the unsigned byte.
        source.SrcIndex = static_cast<std::uint8_t>(file.Int("Analog_SrcIndex" + at, -1));
        CopyTextField(source.Name, file.Text("Analog_Name" + at));
        source.DataFormat = static_cast<std::int16_t>(file.Int("Analog_DataFormat" + at, -1));
        source.MaxValue = parseFloat(file.Text("Analog_MaxValue" + at));
        source.MinValue = parseFloat(file.Text("Analog_MinValue" + at));
        source.MaxCommData = file.Int("Analog_MaxCommData" + at, -1);
        CopyTextField(source.ConversionFormula, file.Text("Analog_ConversionFormula" + at));
        // Only the exact value 1 means signed; a missing key or another number gives 0.
        source.Sign = file.Int("Analog_Sign" + at, -1) == 1 ? 1 : 0;
        source.SignCopy = source.Sign;
        source.UnitNo = static_cast<std::int16_t>(file.Int("Analog_UnitNo" + at, -1));
        // Set for every record within the count, even one whose keys are missing; IsListedSource
        // still rejects such a record when its name is empty.
        source.Listed = 1;
    }
}

// Does not clear the table itself, unlike readAnalogTable: it relies on LoadDigitalSignals having
// reset the catalogue, or old entries would remain.
void readDigitalTable(const SourceFile& file, SDigitalTable& table) {
    table.NumofBlock = std::min(file.Int("Digital_NumofBlock", -1), kDigitalBlocks);
    for (int b = 0; b < table.NumofBlock; ++b) {
        // Blocks are numbered from 0 in the keys but their signals from 1, so the first signal's
        // name is under Digital_Block0_Name1.
        const std::string block = "Digital_Block" + std::to_string(b) + "_";
        SDigitalBlock& into = table.blocks[static_cast<std::size_t>(b)];
        CopyTextField(into.BlockName, file.Text(block + "BlockName"));
        into.NumofData = std::min(file.Int(block + "NumofData", -1), kDigitalEntries);
        for (int n = 1; n <= into.NumofData; ++n) {
            const std::string at = std::to_string(n);
            SDigitalEntry& entry = into.entries[static_cast<std::size_t>(n - 1)];
            CopyTextField(entry.Name, file.Text(block + "Name" + at));
            entry.FileNo = static_cast<std::uint8_t>(file.Int(block + "FileNo" + at, -1));
            // A missing key is stored as 255, which no pair from DigitalSlotPair can match, since
            // that function refuses bits above 15.
            entry.BitPosi = static_cast<std::uint8_t>(file.Int(block + "BitPosi" + at, -1));
            entry.BlockNo = file.Int(block + "BlockNo" + at, -1);
        }
    }
}

} // namespace

void ReadScopeEnableFlags(std::span<bool> enabled) {
    std::ranges::fill(enabled, false);
    const platform::IniSnapshot mainIni(GetMainIniPath());
    // The span's size is the upper limit: ScopeEnableNum 12 with nine flags gives 9. Without the
    // key the limit is -1 and all flags stay false.
    const int types = std::min(mainInt(mainIni, "ScopeEnableNum", -1), static_cast<int>(enabled.size()));
    // A type below the limit without its own key reads as -1, which is not 0, and so counts as
    // enabled.
    for (int t = 0; t < types; ++t)
        enabled[static_cast<std::size_t>(t)] =
            mainInt(mainIni, "ScopeEnable_Inverter" + std::to_string(t), -1) != 0;
}

std::array<bool, kScopeTypes> ReadScopeEnabledTypes() {
    std::array<bool, kScopeTypes> enabled{};
    ReadScopeEnableFlags(enabled);
    return enabled;
}

void LoadAnalogSources(SAnalogCatalog& catalog) {
    const std::array<bool, kScopeTypes> enabled = ReadScopeEnabledTypes();
    for (int t = 0; t < kScopeTypes; ++t)
        if (enabled[static_cast<std::size_t>(t)])
            readAnalogTable(SourceFile(t), catalog[static_cast<std::size_t>(t)]);
}

void LoadDigitalSignals(SDigitalCatalog& catalog) {
    // Clearing comes before the enabled types are read, so a type that has been disabled ends up
    // empty here, whereas LoadAnalogSources leaves its old table in place.
    catalog.fill(SDigitalTable{});
    const std::array<bool, kScopeTypes> enabled = ReadScopeEnabledTypes();
    for (int t = 0; t < kScopeTypes; ++t)
        if (enabled[static_cast<std::size_t>(t)])
            readDigitalTable(SourceFile(t), catalog[static_cast<std::size_t>(t)]);
}
