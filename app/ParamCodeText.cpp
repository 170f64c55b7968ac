/*
 * Translates between code texts and displayed names by character position, and pulls an
 * out-of-range index back to 0.
 */
#include "ParamCodeText.h"

#include <cctype>

std::string MakeFunctionCodeName(const std::string& code) {
    const std::string text = code.substr(0, 20);
    const char first = text.empty() ? '\0' : text[0];
    // First characters 1 and 2, like an empty text or any other character, keep P1.
    const char* group = "P1.";
    if (first == '3' || first == '4')
        group = "P2.";
    else if (first == '5' || first == '6')
        group = "P3.";
    else if (first == '7' || first == '8')
        group = "P4.";
    return group + (text.size() > 1 ? text.substr(1) : std::string());
}

std::string ParamNameToCode(const std::string& name) {
    // "P" group "." number: the group digit at 1, the number from 3.
    const int group =
        name.size() > 1 && std::isdigit(static_cast<unsigned char>(name[1])) ? name[1] - '0' : -1;
    const std::string digits = name.size() > 3 ? name.substr(3, 2) : std::string();
    int number = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        number = number * 10 + (c - '0');
    }
    char digit = '0';
    // P2.01 has group 2 and number 1, so 2 * 2 - 1 gives 301; P1.75 lies in the upper half, 2 * 1,
    // and gives 275.
    if (group >= 1 && group <= 4)
        digit = static_cast<char>('0' + (number <= 50 ? 2 * group - 1 : 2 * group));
    return std::string(1, digit) + digits;
}

int ClampIndex(int i, int max) {
    return (i >= 0 && i <= max) ? i : 0;
}
