// The alarm texts of AlarmTexts.h.
#include "AlarmTexts.h"

#include "ResultCodes.h"
#include "TextUtil.h"

#include <cstdio>

using namespace cindral;

namespace {

// Families are numbered 0 to 2, and each number is also a bit position in the table's masks.
// Another family needs this count, kAll and the masks changed together.
constexpr int kFamilies = 3;
// getAlarmName refuses codes from this value up, so a table row with code 64 or more could not be
// reached through it.
constexpr int kCodes = 64;

struct AlarmText {
    int code;
    unsigned families; // bit f: family f uses the code
    const char* text;
};

constexpr unsigned kAll = 0b111;

// Codes not listed are reserved in every family.
constexpr AlarmText kTexts[] = {
    {0, kAll, "No alarm"},
    {1, kAll, "Output current above the first limit (power stage)"},
    {2, kAll, "Output current above the second limit (check the motor wiring)"},
    {3, kAll, "Motor speed above the permitted maximum"},
    {4, kAll, "Control supply voltage too low"},
    {5, kAll, "DC bus voltage too high (check the braking resistor)"},
    {6, kAll, "Encoder signal missing (check the encoder cable)"},
    {7, kAll, "Encoder signal implausible"},
    {8, kAll, "Control circuit supply fault"},
    {9, kAll, "Parameter memory could not be read or written"},
    {10, kAll, "A phase of the main supply is missing"},
    {11, kAll, "The motor does not match the drive's settings"},
    {12, kAll, "Inrush limiting resistor overheated"},
    {13, kAll, "Encoder communication failed"},
    {14, kAll, "Two inputs are assigned the same function"},
    {15, kAll, "Motor overload over a long period"},
    {16, kAll, "Motor overload at a short peak"},
    {17, kAll, "Reset did not complete; switch the power off and on"},
    {18, kAll, "Output current above the hardware limit"},
    {19, kAll, "The encoder type setting does not match the motor"},
    {30, 0b001, "Deviation between motor and load encoder too large"},
    {31, 0b011, "External alarm input is active"},
    {33, kAll, "Main circuit voltage too low"},
    {36, kAll, "Braking transistor fault"},
    {37, kAll, "Position deviation above the permitted limit"},
    {38, kAll, "Drive heat sink overheated"},
    {39, kAll, "Encoder temperature too high"},
    {40, kAll, "Absolute position lost: encoder battery empty"},
    {41, kAll, "Absolute position lost: encoder supply interrupted"},
    {42, kAll, "Absolute position lost: multi-turn data damaged"},
    {43, kAll, "Multi-turn counter overflow"},
    {44, kAll, "Drive initialisation did not complete"},
    {46, kAll, "Homing did not complete"},
    {47, kAll, "Speed deviation too large: the motor stalls"},
    {48, 0b010, "Network interface hardware fault"},
    {49, 0b010, "Network interface configuration memory fault"},
    {50, 0b010, "Network link lost"},
    {51, 0b010, "Cyclic process data stopped arriving"},
    {52, 0b010, "Cycle synchronisation failed"},
    {53, 0b010, "Cycle synchronisation data invalid"},
    {54, 0b010, "Phase lock to the network clock failed"},
    {55, 0b010, "Phase lock to the network clock lost"},
    {56, 0b010, "The control mode set over the network is not supported"},
    {57, 0b010, "Invalid network state change during motion"},
    {58, 0b010, "Motion protection: the commanded action is not allowed"},
    {59, 0b010, "Network controller access failed"},
};

// Searches the table linearly and returns null both for a code that is not listed and for one that
// the family does not use. The caller must have checked `family` already, because a negative shift
// count is undefined.
const char* TextOf(int family, int code) {
    for (const AlarmText& t : kTexts) {
        // Codes are unique in the table, so the first match decides. Code 31 has the mask 0b011:
        // family 1 shifts it to 0b01 and gets the text, family 2 shifts it to 0 and gets null.
        if (t.code == code)
            return (t.families >> family) & 1u ? t.text : nullptr;
    }
    return nullptr;
}

} // namespace

short getAlarmName(int family, int code, char* text) {
    if (!text)
        return kInvalidRequest;
    char line[kAlarmNameBytes];
    // This check comes before TextOf because the family becomes a shift count there.
    if (family < 0 || family >= kFamilies || code < 0 || code >= kCodes) {
        // The code is printed as it was passed, without padding, also when only the family is
        // wrong: family 3 with code 5 gives "Unknown alarm code 5".
        std::snprintf(line, sizeof line, "Unknown alarm code %d", code);
        CopyToBuffer(line, text, kAlarmNameBytes);
        return kInvalidRequest;
    }
    const char* description = TextOf(family, code);
    // Two digits are enough for 0..63. Code 7 gives "AL07 Encoder signal implausible"; code 48 in
    // family 0 gives "AL48 Reserved (not used by this drive family)".
    std::snprintf(line, sizeof line, "AL%02d %s", code,
                  description ? description : "Reserved (not used by this drive family)");
    // A reserved code still returns kOk, so callers can tell it from a used one only by the text.
    CopyToBuffer(line, text, kAlarmNameBytes);
    return kOk;
}
