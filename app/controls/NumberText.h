// Numbers typed by a person, read in the C locale. Only a text that is a
// number as a whole (blanks around it allowed) is one: "abc", "1,5" or "12x"
// are not read as 0, 1 or 12.
#pragma once

#include <QString>

#include <optional>

std::optional<double> ParseWholeNumber(const QString& text);
std::optional<long long> ParseWholeInteger(const QString& text);
