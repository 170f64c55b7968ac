/*
 * Loads a code-to-text table from an ini file and answers lookups from memory. Load follows the
 * section's TableName to a second section holding the numbered strings, and Lookup searches the
 * entries in that numbering. Load has to come first: before it, or after it returns false, every
 * lookup fails.
 */
#include "ExplanationOfFunction.h"

#include "ConfigFiles.h"
#include "IniFile.h"

#include <algorithm>
#include <cctype>

namespace {

const char* const kFileName = "ExpOfFun.ini";
constexpr std::size_t kTableNameChars = 259;

// "<code><separator><text>": the code as atoi reads it, then one character
// after its digits is passed over.
void ParseEntry(const std::string& value, int* code, std::string* text) {
    *code = ParseLeadingInt(value);
    // This scan retraces the blanks, sign and digits of the code to find where the text starts:
    // "12,Speed" stops at index 2, and the text begins at 3.
    std::size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i])))
        ++i;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        ++i;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])))
        ++i;
    *text = i + 1 < value.size() ? CutToChars(value.substr(i + 1), CExplanationOfFunction::kTextChars) : "";
}

} // namespace

bool CExplanationOfFunction::Load(const std::string& section, int* count) {
    // Clearing first keeps an earlier table from surviving a failed load; *count is left unchanged
    // in that case.
    m_entries.clear();
    std::string folder;
    GetProgramFolder(folder);
    const std::string path = folder + kFileName;
    const std::string table =
        CutToChars(platform::iniRead(path, section, "TableName").value_or(""), kTableNameChars);
    if (table.empty())
        return false;
    const auto num = platform::iniRead(path, table, "num");
    // A missing or negative "num" gives 0, so the resize below never gets a negative size.
    const int n = std::clamp(num ? ParseLeadingInt(*num) : 0, 0, kMaxEntries);
    m_entries.resize(static_cast<std::size_t>(n));
    if (count)
        *count = n;
    for (int j = 1; j <= n; ++j) {
        if (const auto value = platform::iniRead(path, table, "str" + std::to_string(j)))
            ParseEntry(*value, &m_entries[static_cast<std::size_t>(j - 1)].code,
                       &m_entries[static_cast<std::size_t>(j - 1)].text);
    }
    return true;
}

bool CExplanationOfFunction::Lookup(int code, std::string* text) const {
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [code](const Entry& e) { return e.code == code; });
    if (found == m_entries.end())
        return false;
    if (text)
        *text = found->text;
    return true;
}
