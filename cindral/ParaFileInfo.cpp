// File identification, the comma tokenizer and packed decimals of ParaSet.h.
#include "ParaSet.h"

#include "ParaFpdFile.h"
#include "ResultCodes.h"
#include "TextUtil.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

using namespace cindral;

namespace {

constexpr int kParamFileType = 1;
constexpr int kPositionFileType = 2;
constexpr std::size_t kInfoTextBytes = 20;
constexpr int kWrongFileName = -5;

// Gives the extension in upper case with its dot, so "a/set.fpd" yields ".FPD". A dot before the
// last slash belongs to a folder name: "v1.2/set" yields an empty text.
std::string Extension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The series field of a position-table file's header line "SERVO,<series>, ...".
short PositionFileKind(const std::string& path, int& kind, std::string& series) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return kParaFileUnreadable;
    std::string line;
    std::getline(file, line);
    line = line.substr(0, 499);
    const char* cursor = line.c_str();
    char field[32];
    // An empty file gives an empty line, on which the first nextToken fails, so it counts as a
    // wrong header too. Both comparisons are exact, case included.
    if (nextToken(&cursor, field, sizeof field) != kOk || std::strcmp(field, "SERVO") != 0 ||
        nextToken(&cursor, field, sizeof field) != kOk)
        return kParaFileWrongMagic;
    // Only the two series name a position table; any other is not one.
    if (std::strcmp(field, "QVR7") == 0)
        kind = 1;
    else if (std::strcmp(field, "QVT4") == 0)
        kind = 0;
    else
        return kParaFileWrongMagic;
    series = field;
    return kOk;
}

} // namespace

// The type is set from the name before the file is opened, so it is valid even when a load code is
// returned. `text` and `extra` may be null; `extra` is merely cleared.
short getParaFileInfo(const char* path, int* type, int* kind, char* text, int* extra) {
    if (!path || !type || !kind)
        return kInvalidRequest;
    if (extra)
        *extra = 0;
    const std::string name = path;
    const std::string ext = Extension(name);
    if (ext == ".FPD") {
        *type = kParamFileType;
        // A name for a file still to be saved succeeds here, with `kind` and `text` left as the
        // caller had them.
        if (!Exists(name))
            return kOk;
        FpdContent content;
        if (const short code = ReadFpdFile(name, content); code != kOk)
            return code;
        *kind = content.setKind;
        if (text) {
            char model[260] = {};
            // When no name is found for the model code, the code itself in decimal serves as the
            // text.
            if (getKindName(0, content.setKind, content.modelCode, model) != kOk)
                std::snprintf(model, sizeof model, "%d", static_cast<int>(content.modelCode));
            CopyToBuffer(model, text, kInfoTextBytes);
        }
        return kOk;
    }
    if (ext == ".PDC") {
        *type = kPositionFileType;
        if (!Exists(name))
            return kOk;
        int found = 0;
        std::string series;
        if (const short code = PositionFileKind(name, found, series); code != kOk)
            return code;
        *kind = found;
        if (text)
            CopyToBuffer(series, text, kInfoTextBytes);
        return kOk;
    }
    return kWrongFileName;
}

// An empty field between two commas counts as a field, but nothing after a final comma does: "A,
// ,B" gives "A", "" and "B", while "A," gives "A" and then kInvalidRequest. That last call also
// empties the token.
short nextToken(const char** cursor, char* token, int size) {
    if (!cursor || !*cursor || !token || size < 1)
        return kInvalidRequest;
    const char* start = *cursor;
    if (*start == '\0') {
        token[0] = '\0';
        return kInvalidRequest;
    }
    const char* comma = std::strchr(start, ',');
    const char* end = comma ? comma : start + std::strlen(start);
    CopyToBuffer(Trim(std::string(start, end)), token, static_cast<std::size_t>(size));
    // After the last field the cursor rests on the terminator: no field is left.
    *cursor = comma ? comma + 1 : end;
    return kOk;
}

long long decodeBcd(const unsigned char* bytes, int n) {
    if (!bytes || n < 1 || n > 5)
        return -1;
    long long value = 0;
    for (int i = 0; i < n; ++i) {
        const int high = bytes[i] >> 4;
        const int low = bytes[i] & 0x0F;
        if (high > 9 || low > 9)
            return -1;
        // Each byte carries two decimal digits: 0x12 0x34 gives 12, then 12 * 100 + 34 = 1234.
        value = value * 100 + high * 10 + low;
    }
    return value;
}

short encodeBcd(long long value, unsigned char* bytes, int n) {
    if (!bytes || n < 1 || n > 5 || value < 0)
        return kInvalidRequest;
    // The limit is 10 to the power 2n, so n = 2 accepts up to 9999. For n = 5 it is
    // 10,000,000,000, which needs the long long. All checks come before the first byte is stored,
    // so a refused value leaves `bytes` alone.
    long long limit = 1;
    for (int i = 0; i < 2 * n; ++i)
        limit *= 10;
    if (value >= limit)
        return kInvalidRequest;
    // Filled from the last byte backwards, since the division yields the lowest digits first: 123
    // in 2 bytes stores 0x23, then 0x01. Unused leading digits become zero.
    for (int i = n - 1; i >= 0; --i) {
        const int low = static_cast<int>(value % 10);
        value /= 10;
        const int high = static_cast<int>(value % 10);
        value /= 10;
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return kOk;
}
