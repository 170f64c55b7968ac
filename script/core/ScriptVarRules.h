// How the tool names, writes and reads a script variable: the type codes with
// their prefixes, the address, name and range syntax, and the value texts.
// GUI-free; every text is made and read in the C locale.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The type codes: M bit; D register as decimal, hexadecimal or float; a
// global, by name, as decimal, hexadecimal or float. -1: no type.
enum EScriptVarType : int {
    kScriptVarNone = -1,
    kScriptVarM = 0,
    kScriptVarDD = 1,
    kScriptVarDH = 2,
    kScriptVarDF = 3,
    kScriptVarGD = 4,
    kScriptVarGH = 5,
    kScriptVarGF = 6,
};
inline constexpr int kScriptVarTypeCount = 7;
// The initial-variable table takes the M and D codes only.
inline constexpr int kScriptInitVarTypeCount = 4;
inline constexpr int kScriptVarAddressCount = 128;
inline constexpr int kScriptVarNameMax = 30;

// The prefixes at the index of their code, "  " at 7, empty at 8 and 9.
inline constexpr int kScriptVarAreaNameCount = 10;
extern const char* const g_strVarAreaName[kScriptVarAreaNameCount];
// The prefix table's text at `code`; empty for a code outside the table (a
// damaged file), so no lookup goes past it.
QString ScriptVarAreaName(int code);

inline constexpr bool IsScriptGlobalType(int code) {
    return code >= kScriptVarGD && code <= kScriptVarGF;
}
inline constexpr bool IsScriptAddressType(int code) {
    return code >= kScriptVarM && code <= kScriptVarDF;
}
inline constexpr bool IsScriptFloatType(int code) {
    return code == kScriptVarDF || code == kScriptVarGF;
}

// 0..127 for a text of decimal digits only (leading zeros allowed), else -1.
int ParseScriptVarAddress(QStringView text);
// 1..30 characters of [0-9A-Za-z_], not starting with a digit.
bool IsValidScriptVarName(QStringView text);
// Exact, case-sensitive comparison with the prefixes: 0..6, else -1.
int ScriptVarTypeFromText(QStringView text);
// The initial-variable dialog's variant: 0..3, else -1.
int ScriptInitVarTypeFromText(QStringView text);

// An address cell's range a-b: a dash after at least one character.
bool IsScriptVarRangeText(QStringView text);
struct SScriptVarRange {
    int first = -1;
    int last = -1;
};
// The parts before and after the first dash as addresses a and b; a range
// when a is valid, b > a and b - a < `maxSpan`.
std::optional<SScriptVarRange> ParseScriptVarRange(QStringView text, int maxSpan);

// The value text by code: "ON"/"OFF"; "%d"; "0x%08X" (code 2 as "0x%X" when
// `shortHex`); "%f" of the 32-bit float's bits. Empty for another code.
QString ScriptVarValueText(int code, std::int32_t value, bool shortHex = false);
// A global's cell: "error!" when its last read failed (`result` not 0).
QString ScriptGlobalValueText(int code, std::int32_t value, std::int32_t result);
inline constexpr char kScriptVarErrorText[] = "error!";

// The value a person types, read by the code: a whole number for an M bit
// (nonzero sets it; "ON" and "OFF" as the lists show them) and for a decimal
// register or global, hexadecimal digits with or without "0x" for a
// hexadecimal one (a 32-bit pattern: "0xFFFFFFFF" is -1), a decimal number
// within the float range for a float (its bits). Nullopt for a text that is
// no such number ("12abc", "1.5" for a whole number, "-0x1") or for no type.
std::optional<std::int32_t> ReadScriptVarValue(int code, const QString& text);
