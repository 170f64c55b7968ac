#include "PosTableFile.h"

#include "AtomicSave.h"
#include "LanguagePack.h"
#include "ParaSet.h"
#include "ResultCodes.h"
#include "TextUtil.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace cindral;

namespace {

constexpr int kPositionFileType = 2;
constexpr short kWriteFailed = -2;
constexpr short kNotOpened = -3;
constexpr short kWrongName = -5;
constexpr short kNoPath = -7;
constexpr short kNotCreated = -24;
constexpr int kCaptionText = 27002;

// A decimal integer with leading blanks skipped; no number reads 0, and a
// number beyond 32 bits saturates.
std::int32_t ReadInteger(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value <= INT_MAX)
            value = value * 10 + (*text - '0');
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<std::int32_t>(value);
}

// The fields of one line, taken one after the other.
class Fields {
public:
    explicit Fields(const std::string& line) : m_cursor(line.c_str()), m_token(line.size() + 1) {}
    // The next field's text, or null when none is left.
    const char* Next() {
        if (nextToken(&m_cursor, m_token.data(), static_cast<int>(m_token.size())) != kOk)
            return nullptr;
        return m_token.data();
    }
    // The next field as an integer; a missing field reads 0.
    std::int32_t NextInteger() {
        const char* text = Next();
        return text ? ReadInteger(text) : 0;
    }

private:
    const char* m_cursor;
    std::vector<char> m_token;
};

std::uint8_t ModeOf(std::int32_t value) {
    const auto low = static_cast<std::uint8_t>(value & 0xFF);
    return low <= 2 ? low : 0;
}

std::int32_t ValueOf67(std::int32_t value) {
    return value >= 0 && value <= kPosTableMaxValue67 ? value : kPosTableMaxValue67;
}

// Reads one line of any length, without its line end (LF or CR LF). `ended`
// tells whether it had a line end.
bool ReadLine(std::istream& in, std::string& line, bool& ended) {
    if (!std::getline(in, line))
        return false;
    ended = !in.eof();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A header text into its field: made valid first, as control characters
// become blanks, and then without blanks at its edges, also where the field's
// size cut it, so that what is read is written back and read again unchanged.
void CopyHeaderText(const char* text, char* field, std::size_t size) {
    const std::string clean = TrimBlanks(CleanUtf8Line(text ? text : ""));
    CopyToBuffer(TrimBlanks(CutUtf8(clean, size - 1)), field, size);
}

void ParseHeader(const std::string& line, SPosTableData& table, int& decimals) {
    Fields fields(line);
    fields.Next(); // "SERVO"
    fields.Next(); // the series: the kind comes from getParaFileInfo
    CopyHeaderText(fields.Next(), table.szName, sizeof table.szName);
    CopyHeaderText(fields.Next(), table.szDateTime, sizeof table.szDateTime);
    table.bValue5Milli = fields.NextInteger() > 0 ? 1 : 0;
    decimals = fields.NextInteger();
}

// One point line into `point`; false when field 1, 2 or 3 is missing. A line
// that ends after field 2 still gives its point the changed mark.
bool ParsePoint(const std::string& line, SPosTablePoint& point) {
    Fields fields(line);
    if (!fields.Next())
        return false;
    const char* modified = fields.Next();
    if (!modified)
        return false;
    point.bModified = ReadInteger(modified) > 0 ? 1 : 0;
    const char* enabled = fields.Next();
    if (!enabled)
        return false;
    point.bEnabled = ReadInteger(enabled) > 0 ? 1 : 0;
    point.byMode1 = ModeOf(fields.NextInteger());
    point.byMode2 = ModeOf(fields.NextInteger());
    point.byCode = static_cast<std::uint8_t>(fields.NextInteger() & 0xFF);
    point.lPosition = fields.NextInteger();
    const std::int32_t speed = fields.NextInteger();
    point.lSpeed = speed >= kPosTableMinSpeed && speed <= kPosTableMaxSpeed ? speed : kPosTableMinSpeed;
    point.lValue5 = fields.NextInteger() & 0xFFFF;
    point.lValue6 = ValueOf67(fields.NextInteger());
    point.lValue7 = ValueOf67(fields.NextInteger());
    return true;
}

// The rest of the file, lines joined by CR LF, cut on a character boundary
// where the next character or line end would leave no room for the NUL.
void ReadComment(std::istream& in, char* comment, std::size_t size) {
    std::string text;
    const std::size_t room = size - 1;
    std::string line;
    bool ended = false;
    while (ReadLine(in, line, ended)) {
        const std::string clean = CleanUtf8Line(line);
        const std::string piece = CutUtf8(clean, room - text.size());
        text += piece;
        if (piece.size() < clean.size() || !ended || room - text.size() < 2)
            break;
        text += "\r\n";
    }
    CopyToBuffer(text, comment, size);
}

short LoadFile(const char* path, int kind, SPosTableData* table) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return kNotOpened;
    SPosTableData loaded = *table;
    std::string line;
    bool ended = false;
    int decimals = 0;
    if (ReadLine(in, line, ended))
        ParseHeader(line, loaded, decimals);
    if (decimals < 0 || decimals > kPosTableMaxDecimals)
        return kParaFileDamaged;
    loaded.nDecimals = decimals;
    loaded.nDriveType = kind;
    (void)ReadLine(in, line, ended); // the caption
    for (SPosTablePoint& point : loaded.Points) {
        if (!ReadLine(in, line, ended))
            break;
        if (!ParsePoint(line, point))
            break;
    }
    ReadComment(in, loaded.szComment, sizeof loaded.szComment);
    *table = loaded;
    return kOk;
}

std::string Caption() {
    std::string text = platform::resString(kCaptionText).toStdString();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text + "\r\n";
}

std::string FormatFile(const SPosTableData& table) {
    std::string out = "SERVO,";
    out += table.nDriveType == 1 ? "QVR7" : "QVT4";
    out += ", ";
    out += table.szName[0] ? table.szName : "0";
    out += ",";
    out += table.szDateTime;
    out += table.bValue5Milli ? ",1," : ",0,";
    out += std::to_string(table.nDecimals) + "\r\n";
    out += Caption();
    for (int n = 0; n < kPosTablePoints; ++n) {
        const SPosTablePoint& p = table.Points[n];
        char line[160];
        std::snprintf(line, sizeof line, "%2d, %d, %d, %d, %d, %d ,%d, %d, %d, %d, %d\r\n", n + 1,
                      static_cast<int>(p.bModified), static_cast<int>(p.bEnabled), p.byMode1, p.byMode2,
                      p.byCode, static_cast<int>(p.lPosition), static_cast<int>(p.lSpeed),
                      static_cast<int>(p.lValue5), static_cast<int>(p.lValue6), static_cast<int>(p.lValue7));
        out += line;
    }
    for (const char* c = table.szComment; c < table.szComment + sizeof table.szComment && *c; ++c) {
        if (*c == '\r')
            continue;
        if (*c == '\n')
            out += '\r';
        out += *c;
    }
    return out;
}

} // namespace

short PosTableLoad(const char* path, int kind, int mode, SPosTableData* table) {
    if (!table)
        return kInvalidRequest;
    if (mode == 0) {
        PosTableStampNow(table);
        table->nDriveType = kind;
        table->nPointCount = kPosTablePoints;
        table->bValue5Milli = 0;
        std::strcpy(table->szName, "0");
        table->szComment[0] = '\0';
        return PosTableSetDefaults(table);
    }
    int type = 0;
    int found = kind;
    char series[20] = {};
    int extra = 0;
    const short info = getParaFileInfo(path, &type, &found, series, &extra);
    if (info != kOk || !path || !*path || mode != 1)
        return info;
    if (type != kPositionFileType)
        return kWrongName;
    return LoadFile(path, found, table);
}

short PosTableSave(const char* path, const SPosTableData* table) {
    if (!path || !*path)
        return kNoPath;
    if (std::strlen(path) <= 4)
        return kWrongName;
    int type = 0;
    int kind = 0;
    char series[20] = {};
    // Only the name matters here: an existing file that is damaged is replaced.
    (void)getParaFileInfo(path, &type, &kind, series, nullptr);
    if (type != kPositionFileType)
        return kWrongName;
    platform::SaveFailure failure = platform::SaveFailure::kNone;
    if (platform::SaveAtomically(path, FormatFile(*table), nullptr, nullptr, &failure))
        return kOk;
    return failure == platform::SaveFailure::kNotOpened ? kNotCreated : kWriteFailed;
}
