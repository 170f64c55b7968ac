/*
 * Turns the connection list into text and back, and reads and writes that text as a file. Reading
 * takes the file's stamp, then a limited number of bytes, and passes them to ParseConnectionList,
 * which refuses the file at the first error instead of repairing it. Writing formats the list
 * under a fresh token and saves it atomically. Both sides work on a local copy, so a failure
 * leaves the caller's list as it was. The token lets a holder of the list recognise the same save
 * even when the file stamp has changed.
 */
#include "ConnectionList.h"

#include "ProgramFolder.h"
#include "TextUtil.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace cindral {
namespace {

constexpr std::string_view kFormatLine = "format=quillmark-connections 1";
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxLineBytes = 512;

// The whole text must be a number in the given base: "12a", " 12" and "+12" all fail in base 10,
// as does a value that does not fit T.
template <typename T> bool ParseNumber(std::string_view text, T& out, int base = 10) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out, base);
    return ec == std::errc() && ptr == end;
}

// The views point into the caller's text. With count 4, "3;1;7;Pump;A" gives "3", "1", "7" and
// "Pump;A", so a name may hold semicolons; "3;1;7" gives three fields, which the parser refuses.
std::vector<std::string_view> SplitFields(std::string_view text, char separator, std::size_t count) {
    // The last field takes the rest of the text, separators included.
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < count) {
        const auto at = text.find(separator);
        if (at == std::string_view::npos)
            break;
        fields.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    fields.push_back(text);
    return fields;
}

// Zero is skipped because it is the token of a list that was never saved. One generator per thread
// needs no lock.
std::uint64_t NewWriteToken() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t token = 0;
    while (token == 0)
        token = generator();
    return token;
}

} // namespace

ConnectionList ConnectionList::Default() {
    ConnectionList list;
    list.entries[0] = ConnectionEntry{true, 1, "Drive 1"};
    list.current = 1;
    return list;
}

std::string DefaultConnectionListPath() {
    const std::string folder = platform::programFolder();
    return folder.empty() ? std::string() : folder + kConnectionListFileName;
}

// Cleaning comes before cutting, so the limit counts the bytes that are kept.
std::string CleanEntryName(std::string_view name) {
    return CutUtf8(CleanUtf8Line(name), kMaxEntryNameBytes);
}

bool ParseConnectionList(std::string_view text, ConnectionList& list, std::string* error) {
    int lineNo = 0;
    // Errors about the text as a whole carry no line number, since lineNo is still 0 then.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = (lineNo > 0 ? "line " + std::to_string(lineNo) + ": " : std::string()) + why;
        return false;
    };
    if (text.size() > kMaxFileBytes)
        return fail("the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    if (text.find('\0') != std::string_view::npos)
        return fail("the file holds NUL bytes");

    // Filled apart from the caller's list and moved over only at the end. Entries that the file
    // leaves out keep their empty default.
    ConnectionList parsed;
    bool haveFormat = false, haveToken = false, haveCurrent = false, haveEnd = false;
    std::array<bool, kConnectionEntries> seen{};
    while (!text.empty()) {
        ++lineNo;
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // A last line without a newline takes all the remaining text, which leaves it empty and
        // ends the loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > kMaxLineBytes)
            return fail("the line is too long");
        // Blank lines and # lines may stand anywhere, even before the format line or after the end
        // line.
        if (line.empty() || line.front() == '#')
            continue;
        if (haveEnd)
            return fail("text after the end line");
        if (!haveFormat) {
            if (line != kFormatLine)
                return fail("not a connection list (expected \"" + std::string(kFormatLine) + "\")");
            haveFormat = true;
            continue;
        }
        if (line == "end") {
            haveEnd = true;
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            return fail("expected key=value");
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "write") {
            if (haveToken || value.size() != 16 || !ParseNumber(value, parsed.writeToken, 16))
                return fail("bad or repeated write token");
            haveToken = true;
        } else if (key == "current") {
            if (haveCurrent || !ParseNumber(value, parsed.current) || parsed.current < 0 ||
                parsed.current > kConnectionEntries)
                return fail("bad or repeated current entry");
            haveCurrent = true;
        } else if (key == "entry") {
            const auto fields = SplitFields(value, ';', 4);
            int number = 0, inUse = 0, station = 0;
            if (fields.size() != 4 || !ParseNumber(fields[0], number) || number < 1 ||
                number > kConnectionEntries)
                return fail("bad entry number");
            if (seen[number - 1])
                return fail("entry " + std::to_string(number) + " is listed twice");
            seen[number - 1] = true;
            if (!ParseNumber(fields[1], inUse) || (inUse != 0 && inUse != 1))
                return fail("the in-use mark must be 0 or 1");
            // Stations 0 and -1 pass only in an entry not in use: "2;0;0;X" is accepted, "2;1;0;X"
            // is not.
            if (!ParseNumber(fields[2], station) || station < -1 || station > kBroadcastStation ||
                (inUse == 1 && station < 1))
                return fail("bad station number");
            const std::string_view name = fields[3];
            // A name that cleaning would change is refused, not altered. FormatConnectionList
            // cleans names on the way out to match.
            if (name.size() > kMaxEntryNameBytes || CleanUtf8Line(name) != name)
                return fail("the name is not UTF-8 text of at most 64 bytes");
            parsed.entries[number - 1] = ConnectionEntry{inUse == 1, station, std::string(name)};
        } else {
            return fail("unknown key '" + CleanEntryName(key) + "'");
        }
    }
    if (!haveFormat)
        return fail("not a connection list (empty)");
    // The end line reveals a file cut short between lines, which would otherwise read as a valid
    // list with fewer entries.
    if (!haveToken || !haveCurrent || !haveEnd)
        return fail("the list is incomplete");
    list = std::move(parsed);
    return true;
}

std::string FormatConnectionList(const ConnectionList& list) {
    std::ostringstream out;
    // Sixteen hex digits and the NUL. The zero padding is needed because the parser refuses a
    // token of any other length: 0x2a becomes 000000000000002a.
    char token[17];
    std::snprintf(token, sizeof token, "%016llx", static_cast<unsigned long long>(list.writeToken));
    out << "# Quillmark connection list (docs/connection-list.md)\n"
        << kFormatLine << "\n"
        << "write=" << token << "\n"
        << "current=" << list.current << "\n";
    for (int n = 1; n <= kConnectionEntries; ++n) {
        const ConnectionEntry& e = list.entries[n - 1];
        // An entry not in use that still has a station or a name is written, so that reading gives
        // it back.
        if (!e.inUse && e.station == 0 && e.name.empty())
            continue;
        out << "entry=" << n << ';' << (e.inUse ? 1 : 0) << ';' << e.station << ';' << CleanEntryName(e.name)
            << "\n";
    }
    out << "end\n";
    return out.str();
}

ListReadResult ReadConnectionListFile(const std::string& path, ConnectionList& list,
                                      platform::FileStamp* stamp, std::string* error) {
    // Taken before the read: if the file is replaced in between, the older stamp makes a later
    // comparison show a difference. A stamp taken afterwards could hide that the content read was
    // already out of date.
    platform::FileStamp before = platform::StampOf(path);
    if (!before.exists) {
        list = ConnectionList::Default();
        if (stamp)
            *stamp = before;
        return ListReadResult::Missing;
    }
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec))
        in.open(path, std::ios::binary);
    if (!in.is_open()) {
        if (error)
            *error = "cannot open " + path;
        return ListReadResult::Unreadable;
    }
    // One byte above the limit is enough for ParseConnectionList to notice an oversized file
    // without reading it whole.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the eof and fail bits, which is the normal case; bad
    // alone means a read error, and gcount gives the true length.
    if (in.bad()) {
        if (error)
            *error = "cannot read " + path;
        return ListReadResult::Unreadable;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (!ParseConnectionList(text, list, error))
        return ListReadResult::Damaged;
    if (stamp)
        *stamp = before;
    return ListReadResult::Read;
}

bool WriteConnectionListFile(const std::string& path, ConnectionList& list, platform::FileStamp* stamp,
                             std::string* error) {
    // The caller's list gets the new token only after the save succeeds, so a failed save leaves
    // it with the token it had.
    ConnectionList saved = list;
    saved.writeToken = NewWriteToken();
    if (!platform::SaveAtomically(path, FormatConnectionList(saved), stamp, error))
        return false;
    list.writeToken = saved.writeToken;
    return true;
}

} // namespace cindral
