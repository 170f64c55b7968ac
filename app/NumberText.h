// Numbers typed by a person, read in the C locale. Only a text that is a
// number as a whole (blanks around it allowed) is one: "abc", "1,5" or "12x"
// are not read as 0, 1 or 12.
#pragma once

#include <QString>

#include <limits>
#include <optional>

// What a field whose value goes to a drive or into a file takes.
struct NumberField {
    double minimum = std::numeric_limits<double>::lowest();
    double maximum = std::numeric_limits<double>::max();
    // Digits a decimal value may have after its point; 0 takes whole numbers.
    int decimals = 0;
    // For a field that shows, and takes, a longer number rounded or cut.
    static constexpr int kAnyDecimals = std::numeric_limits<int>::max();
    // Hexadecimal digits with or without "0x" in front, no sign.
    bool hexadecimal = false;
};

// The field's number when the whole text (blanks trimmed) is one in the
// field's notation and range; nullopt for any other text ("1x5", "-", "",
// "0x1G", "1e3", "1.25" in a field of one decimal, one beyond a limit).
std::optional<double> ReadTypedNumber(const QString& text, const NumberField& field);
