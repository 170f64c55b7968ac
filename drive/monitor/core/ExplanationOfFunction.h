// A table of code-to-text explanations loaded from "ExpOfFun.ini" in the
// program folder. Section <name> key TableName names the table's section;
// there "num" gives the entry count N and str1..strN each hold a decimal
// code, one separator character and the text. GUI-free.
#pragma once

#include <string>
#include <vector>

class CExplanationOfFunction {
public:
    // A table can hold no more entries than this; a larger "num" is held to it.
    static constexpr int kMaxEntries = 4096;
    static constexpr std::size_t kTextChars = 255;

    // Replaces the entries with the table that `section` names. False, and an
    // empty table, when the section names none; else true with *count the
    // number of entries (a missing strj leaves entry j code 0 and no text).
    bool Load(const std::string& section, int* count);
    // The text of the first entry with `code`; false when there is none.
    bool Lookup(int code, std::string* text) const;

private:
    struct Entry {
        int code = 0;
        std::string text;
    };
    std::vector<Entry> m_entries;
};
