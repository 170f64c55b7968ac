/*
 * Turns one typed line into one call on the drive simulator. The line is split at white space, the
 * first word picks a branch, and the branch checks the word count and each range before it touches
 * the simulator, so a refused line changes nothing. The result carries three things: whether to
 * quit, an error text and an output text. Where a command names a station, the simulator's false
 * return is what tells that the station is not served; forceparam alone words that answer
 * differently.
 */
#include "ConsoleCommands.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace sim {
namespace {

bool ParseNumber(const std::string& text, long long& value) {
    // An empty text needs its own check: strtoll would stop at once on the terminating zero, and
    // the test below would accept it as 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older error would make a good
    // number fail.
    errno = 0;
    // Base 0 takes the base from the prefix: 0x1F is 31, 010 is 8, and 10 is ten. A minus sign is
    // accepted too, so callers have to check the range themselves. The end test below refuses
    // leftovers, as in 12a.
    value = std::strtoll(text.c_str(), &end, 0);
    return errno == 0 && end && *end == '\0';
}

bool ParseSwitch(const std::string& text, bool& on) {
    if (text == "on" || text == "off") {
        on = text == "on";
        return true;
    }
    return false;
}

// Numbers `words[first..]`, each within min..max, at most `most` of them.
bool ParseNumbers(const std::vector<std::string>& words, std::size_t first, std::size_t most, long long min,
                  long long max, std::vector<long long>& out) {
    // The first test must come first, since the unsigned subtraction would wrap round if there
    // were fewer words. Having no numbers at all counts as success, so callers that need an exact
    // count check it themselves. Results are appended to out, which may hold some of them after a
    // failure.
    if (words.size() < first || words.size() - first > most)
        return false;
    for (std::size_t i = first; i < words.size(); ++i) {
        long long value = 0;
        if (!ParseNumber(words[i], value) || value < min || value > max)
            return false;
        out.push_back(value);
    }
    return true;
}

// "G.N": a parameter's group 1..4 and number 1..99.
bool ParseParamName(const std::string& text, long long& group, long long& number) {
    // The text is cut at the first dot, so 1.2.3 fails on its second part. Both parts follow
    // ParseNumber's base rules: 2.010 names number 8 of group 2.
    const auto dot = text.find('.');
    return dot != std::string::npos && ParseNumber(text.substr(0, dot), group) &&
           ParseNumber(text.substr(dot + 1), number) && group >= 1 && group <= 4 && number >= 1 &&
           number <= 99;
}

// A comma-separated list of up to four 16-bit indexes; "-" is the empty list.
bool ParseIndexList(const std::string& text, std::vector<std::uint16_t>& out) {
    if (text == "-")
        return true;
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        items.push_back(item);
    // getline yields no item after a final comma, so a list such as 1,2, would pass as two items
    // without this check. An empty item in the middle is refused by ParseNumber.
    if (text.empty() || text.back() == ',')
        return false;
    std::vector<long long> values;
    // The range makes the narrowing below lossless: 1,0x10 becomes 1 and 16. A fifth item fails
    // the count.
    if (!ParseNumbers(items, 0, 4, 0, 0xFFFF, values))
        return false;
    for (const long long v : values)
        out.push_back(static_cast<std::uint16_t>(v));
    return true;
}

} // namespace

ConsoleResult RunConsoleCommand(DriveSimulator& simulator, const std::string& line) {
    std::istringstream in(line);
    std::string name;
    // A blank line is no error: it gives an empty result and does nothing.
    if (!(in >> name))
        return {};
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);

    const auto error = [&](const std::string& usage) { return ConsoleResult{false, "usage: " + usage, {}}; };
    const auto unknownStation = [&](long long station) {
        return ConsoleResult{false, "station " + std::to_string(station) + " is not served", {}};
    };
    // Shared by the branches, of which one runs per call. In commands that name a station, a holds
    // its number, and b and c hold the numbers after it.
    long long a = 0, b = 0, c = 0;
    bool on = false;

    // With any further word quit does not end the console but answers with its usage.
    if (name == "quit")
        return words.empty() ? ConsoleResult{true, {}, {}} : error("quit");
    // These seven name no station, so the only error they can give is the usage. They share one
    // range up to 1000000, which for delay is 1000 seconds.
    if (name == "delay" || name == "drop" || name == "corrupt" || name == "garble" || name == "short" ||
        name == "outofstep" || name == "echo") {
        if (words.size() != 1 || !ParseNumber(words[0], a) || a < 0 || a > 1000000)
            return error(name + (name == "delay" ? " MS" : " N"));
        if (name == "delay")
            simulator.SetExtraDelay(std::chrono::milliseconds(a));
        else if (name == "drop")
            simulator.DropReplies(static_cast<int>(a));
        else if (name == "corrupt")
            simulator.CorruptReplies(static_cast<int>(a));
        else if (name == "garble")
            simulator.GarbleReplies(static_cast<int>(a));
        else if (name == "short")
            simulator.ShortenReplies(static_cast<int>(a));
        else if (name == "outofstep")
            simulator.OutOfStepReplies(static_cast<int>(a));
        else
            simulator.WrongEchoes(static_cast<int>(a));
        return {};
    }
    if (name == "offline" || name == "lockupload" || name == "refuseclear") {
        if (words.size() != 2 || !ParseNumber(words[0], a) || !ParseSwitch(words[1], on))
            return error(name + " S on|off");
        const int station = static_cast<int>(a);
        // The name was already matched above, so the last case of this chain can only be
        // refuseclear.
        const bool done = name == "offline"      ? simulator.SetOffline(station, on)
                          : name == "lockupload" ? simulator.LockUpload(station, on)
                                                 : simulator.RefuseClear(station, on);
        return done ? ConsoleResult{} : unknownStation(a);
    }
    if (name == "alarm" || name == "input" || name == "scripterror") {
        const std::string usage = name + (name == "alarm"   ? " S CODE"
                                          : name == "input" ? " S WORD"
                                                            : " S LINE");
        if (words.size() != 2 || !ParseNumber(words[0], a) || !ParseNumber(words[1], b))
            return error(usage);
        // The number is compared as a long long, before it is narrowed. That lets input take the
        // full unsigned range up to 0xFFFFFFFF while still refusing -1. Script lines count from 1,
        // whereas alarm and input start at 0.
        const bool valid = name == "alarm"   ? b >= 0 && b <= 63
                           : name == "input" ? b >= 0 && b <= 0xFFFFFFFFLL
                                             : b >= 1 && b <= 1000000;
        if (!valid)
            return error(usage);
        const int station = static_cast<int>(a);
        const bool done = name == "alarm"   ? simulator.RaiseAlarm(station, static_cast<int>(b))
                          : name == "input" ? simulator.SetInputs(station, static_cast<std::uint32_t>(b))
                                            : simulator.RaiseScriptError(station, static_cast<int>(b));
        return done ? ConsoleResult{} : unknownStation(a);
    }
    if (name == "refusescript") {
        long long status = 0;
        // With off the third word is not parsed, so status keeps its 0 and that is what the
        // simulator receives. In numbers, SUB is limited to one byte and STATUS to 16 bits.
        const bool off = words.size() == 3 && words[2] == "off";
        if (words.size() != 3 || !ParseNumber(words[0], a) || !ParseNumber(words[1], b) || b < 0 ||
            b > 0xFF || (!off && (!ParseNumber(words[2], status) || status < 0 || status > 0xFFFF)))
            return error("refusescript S SUB STATUS|off");
        return simulator.RefuseScriptSub(static_cast<int>(a), static_cast<int>(b),
                                         static_cast<std::uint16_t>(status))
                   ? ConsoleResult{}
                   : unknownStation(a);
    }
    if (name == "damagecrc") {
        if (words.size() != 1 || !ParseNumber(words[0], a))
            return error("damagecrc S");
        return simulator.DamageScriptCrc(static_cast<int>(a)) ? ConsoleResult{} : unknownStation(a);
    }
    if (name == "identity") {
        if (words.size() != 3 || !ParseNumber(words[0], a) || !ParseNumber(words[1], b) || b < 0 ||
            b > 0xFF || !ParseNumber(words[2], c) || c < 0 || c > 99999)
            return error("identity S KIND CODE (kind 0..255, code 0..99999)");
        return simulator.SetIdentity(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c))
                   ? ConsoleResult{}
                   : unknownStation(a);
    }
    if (name == "lack") {
        // lack S G.N on|off
        const std::string usage = "lack S G.N on|off";
        long long group = 0, number = 0;
        // For example, lack 1 2.5 on reaches the simulator as station 1, group 2, number 5, true.
        if (words.size() != 3 || !ParseNumber(words[0], a) || !ParseSwitch(words[2], on) ||
            !ParseParamName(words[1], group, number))
            return error(usage);
        return simulator.LackParam(static_cast<int>(a), static_cast<int>(group), static_cast<int>(number), on)
                   ? ConsoleResult{}
                   : unknownStation(a);
    }
    // Three forms share the name: alone it returns the request log, with clear it empties that
    // log, and with a station it returns that station's command log. Another single word that is
    // no number falls through to the usage.
    if (name == "log") {
        if (words.empty())
            return ConsoleResult{false, {}, simulator.RequestLogText()};
        if (words.size() == 1 && words[0] == "clear") {
            simulator.ClearRequestLog();
            return {};
        }
        if (words.size() == 1 && ParseNumber(words[0], a)) {
            const int station = static_cast<int>(a);
            // The counters are read just for the true or false they return, because CommandLogText
            // gives a plain text and has no other way here to show an unknown station.
            TraceCounters unused;
            if (!simulator.TraceCountersOf(station, unused))
                return unknownStation(a);
            return ConsoleResult{false, {}, simulator.CommandLogText(station)};
        }
        return error("log [clear] | log S");
    }
    if (name == "stats") {
        TraceCounters counters;
        if (words.size() != 1 || !ParseNumber(words[0], a))
            return error("stats S");
        // The counters are printed only after this check, so an unknown station never shows a line
        // of them.
        if (!simulator.TraceCountersOf(static_cast<int>(a), counters))
            return unknownStation(a);
        std::ostringstream out;
        out << "taken " << counters.taken << " dropped " << counters.dropped << " queued " << counters.queued
            << " blocks " << counters.blocksSent << " resent " << counters.blocksResent << "\n";
        return ConsoleResult{false, {}, out.str()};
    }
    if (name == "lose") {
        if (words.size() != 2 || !ParseNumber(words[0], a) || !ParseNumber(words[1], b) || b < 0 ||
            b > 1000000000)
            return error("lose S N");
        return simulator.LoseSamples(static_cast<int>(a), static_cast<int>(b)) ? ConsoleResult{}
                                                                               : unknownStation(a);
    }
    if (name == "refusetrial" || name == "refusecommand" || name == "refuse") {
        long long status = 0;
        const std::string usage = name + (name == "refusetrial"     ? " S CODE STATUS"
                                          : name == "refusecommand" ? " S COMMAND STATUS"
                                                                    : " S CODE STATUS|off");
        // "off" ends a refusal, as status 0 does.
        const bool off = words.size() == 3 && words[2] == "off";
        // The code may take 16 bits for refusetrial but one byte for the other two; 0x100 is
        // therefore valid in the first and refused in the rest. The status is 16 bits in all
        // three, and off skips its parsing and leaves it 0.
        if (words.size() != 3 || !ParseNumber(words[0], a) || !ParseNumber(words[1], b) ||
            (!off && !ParseNumber(words[2], status)) || b < 0 ||
            b > (name == "refusetrial" ? 0xFFFF : 0xFF) || status < 0 || status > 0xFFFF)
            return error(usage);
        const int station = static_cast<int>(a);
        const auto word = static_cast<std::uint16_t>(status);
        // refusecommand and refuse make the same call and differ only in their usage text.
        const bool done = name == "refusetrial"
                              ? simulator.RefuseTrialCode(station, static_cast<int>(b), word)
                              : simulator.RefuseCommand(station, static_cast<int>(b), word);
        return done ? ConsoleResult{} : unknownStation(a);
    }
    if (name == "pin" || name == "unpin") {
        long long value = 0;
        const bool pin = name == "pin";
        // The count is tested first, so words[2] is read only when pin has supplied it. Slots run
        // from 0 to 31. The value is signed, so pin 1 0 -5 is valid, and its limits are checked
        // before the cast to 32 bits.
        if (words.size() != (pin ? 3u : 2u) || !ParseNumber(words[0], a) || !ParseNumber(words[1], b) ||
            b < 0 || b > 31 ||
            (pin && (!ParseNumber(words[2], value) || value < INT32_MIN || value > INT32_MAX)))
            return error(pin ? "pin S SLOT VALUE" : "unpin S SLOT");
        const int station = static_cast<int>(a);
        const bool done =
            pin ? simulator.PinMonitorSlot(station, static_cast<int>(b), static_cast<std::int32_t>(value))
                : simulator.UnpinMonitorSlot(station, static_cast<int>(b));
        return done ? ConsoleResult{} : unknownStation(a);
    }
    if (name == "tuning") {
        const std::string usage = "tuning S [BYTE...] (at most 34 bytes, status word first)";
        // The limit of 35 words is the station plus 34 bytes. The station alone is valid too and
        // passes an empty list.
        if (words.empty() || words.size() > 35 || !ParseNumber(words[0], a))
            return error(usage);
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 1; i < words.size(); ++i) {
            // b is reused for each byte in turn; the bytes are passed on in the order typed.
            if (!ParseNumber(words[i], b) || b < 0 || b > 255)
                return error(usage);
            bytes.push_back(static_cast<std::uint8_t>(b));
        }
        return simulator.SetTuningStatus(static_cast<int>(a), bytes) ? ConsoleResult{} : unknownStation(a);
    }
    if (name == "refusearea") {
        // An access left out stays -1, a value that cannot be typed because the check below takes
        // 0 to 255. The simulator can therefore tell no access given from access 0.
        long long status = 0, access = -1;
        if (words.size() < 3 || words.size() > 4 || !ParseNumber(words[0], a) || !ParseNumber(words[1], b) ||
            !ParseNumber(words[2], status) || b < 0 || b > 0xFF || status < 0 || status > 0xFFFF ||
            (words.size() == 4 && (!ParseNumber(words[3], access) || access < 0 || access > 0xFF)))
            return error("refusearea S AREA STATUS [ACCESS]");
        return simulator.RefuseServoArea(static_cast<int>(a), static_cast<int>(b),
                                         static_cast<std::uint16_t>(status), static_cast<int>(access))
                   ? ConsoleResult{}
                   : unknownStation(a);
    }
    if (name == "forceparam") {
        long long group = 0, number = 0, value = 0;
        if (words.size() != 3 || !ParseNumber(words[0], a) || !ParseParamName(words[1], group, number) ||
            !ParseNumber(words[2], value) || value < INT32_MIN || value > INT32_MAX)
            return error("forceparam S G.N VALUE");
        if (simulator.ForceParam(static_cast<int>(a), static_cast<int>(group), static_cast<int>(number),
                                 static_cast<std::int32_t>(value)))
            return {};
        // A false return does not say whether the station or the parameter is unknown, so the
        // message names both as they were typed: station 1 does not serve P2.99.
        return ConsoleResult{false, "station " + words[0] + " does not serve P" + words[1], {}};
    }
    if (name == "pointmode1" || name == "executing") {
        const bool mode = name == "pointmode1";
        std::vector<long long> v;
        // The exact word count ensures that v holds two numbers for pointmode1 and one for
        // executing, so v[1] is read only where it exists. The common range 0 to 15 is then
        // narrowed for pointmode1: its point starts at 1 and its mode ends at 3. Point 0 is thus
        // refused there but valid for executing.
        if (words.size() != (mode ? 3u : 2u) || !ParseNumber(words[0], a) ||
            !ParseNumbers(words, 1, 2, 0, 15, v) || (mode && (v[0] < 1 || v[1] > 3)))
            return error(mode ? "pointmode1 S POINT MODE (point 1..15, mode 0..3)"
                              : "executing S POINT (1..15, 0 ends)");
        const int station = static_cast<int>(a);
        const bool done =
            mode ? simulator.SetPointMode1(station, static_cast<int>(v[0]), static_cast<int>(v[1]))
                 : simulator.ShowPointExecuting(station, static_cast<int>(v[0]));
        return done ? ConsoleResult{} : unknownStation(a);
    }
    if (name == "alarmcode") {
        if (words.size() != 2 || !ParseNumber(words[0], a) || !ParseNumber(words[1], b) || b < 0 || b > 255)
            return error("alarmcode S CODE (0..255)");
        return simulator.SetCurrentAlarm(static_cast<int>(a), static_cast<int>(b)) ? ConsoleResult{}
                                                                                   : unknownStation(a);
    }
    if (name == "alarmrecord") {
        const std::string usage = "alarmrecord S N BYTE... (record 1..20, 32 bytes)";
        std::vector<long long> bytes;
        // The 34 words are the station, the record number and 32 bytes. ParseNumbers alone would
        // accept fewer bytes; the exact count makes the copy below fill the whole record and no
        // more.
        if (words.size() != 34 || !ParseNumber(words[0], a) || !ParseNumber(words[1], b) || b < 1 || b > 20 ||
            !ParseNumbers(words, 2, 32, 0, 255, bytes))
            return error(usage);
        std::array<std::uint8_t, 32> record{};
        std::copy(bytes.begin(), bytes.end(), record.begin());
        return simulator.PutAlarmRecord(static_cast<int>(a), static_cast<int>(b), record) ? ConsoleResult{}
                                                                                          : unknownStation(a);
    }
    if (name == "damping") {
        const std::string usage = "damping S STEP VALUE MEASURED | damping S off";
        if (words.empty() || !ParseNumber(words[0], a))
            return error(usage);
        const int station = static_cast<int>(a);
        // This form is tested before the four-word one, whose count check would otherwise answer
        // it with the usage.
        if (words.size() == 2 && words[1] == "off")
            return simulator.ReleaseDampingStatus(station) ? ConsoleResult{} : unknownStation(a);
        std::vector<long long> v;
        // All three numbers pass the 16-bit range first, then the first two are held to one byte.
        // With 1 200 4000 the line is accepted; with 1 4000 200 it is not.
        if (words.size() != 4 || !ParseNumbers(words, 1, 3, 0, 0xFFFF, v) || v[0] > 255 || v[1] > 255)
            return error(usage);
        return simulator.SetDampingStatus(station, static_cast<int>(v[0]), static_cast<int>(v[1]),
                                          static_cast<int>(v[2]))
                   ? ConsoleResult{}
                   : unknownStation(a);
    }
    if (name == "ecatstatus") {
        std::vector<long long> v;
        // The state must fit one byte, while the two numbers after it may use 16 bits.
        if (words.size() != 4 || !ParseNumber(words[0], a) || !ParseNumbers(words, 1, 3, 0, 0xFFFF, v) ||
            v[0] > 255)
            return error("ecatstatus S STATE CYCLE VALUE");
        return simulator.SetEthercatStatus(static_cast<int>(a), static_cast<int>(v[0]),
                                           static_cast<int>(v[1]), static_cast<int>(v[2]))
                   ? ConsoleResult{}
                   : unknownStation(a);
    }
    if (name == "ecatassign") {
        std::vector<std::uint16_t> receive, transmit;
        // Since words end at white space, a list must be typed without spaces. For example,
        // ecatassign 1 1,2 - passes 1 and 2 as the first list and an empty second one.
        if (words.size() != 3 || !ParseNumber(words[0], a) || !ParseIndexList(words[1], receive) ||
            !ParseIndexList(words[2], transmit))
            return error("ecatassign S RX TX (up to 4 indexes each, comma-separated, - for none)");
        return simulator.SetEthercatAssignments(static_cast<int>(a), receive, transmit) ? ConsoleResult{}
                                                                                        : unknownStation(a);
    }
    if (name == "ecatmapping") {
        std::vector<long long> entries;
        // The entries are optional: ecatmapping 1 0x10 alone passes an empty list for index 16.
        // Each entry may use all 32 bits, and the range check keeps the conversion below lossless.
        if (words.size() < 2 || !ParseNumber(words[0], a) || !ParseNumber(words[1], b) || b < 0 ||
            b > 0xFFFF || !ParseNumbers(words, 2, 20, 0, 0xFFFFFFFFLL, entries))
            return error("ecatmapping S INDEX [ENTRY...] (up to 20 entries)");
        std::vector<std::uint32_t> values(entries.begin(), entries.end());
        return simulator.SetEthercatMapping(static_cast<int>(a), static_cast<std::uint16_t>(b), values)
                   ? ConsoleResult{}
                   : unknownStation(a);
    }
    if (name == "silence") {
        // The upper limit keeps the count within a 32-bit int, as for lose.
        if (words.size() != 2 || !ParseNumber(words[0], a) || !ParseNumber(words[1], b) || b < 0 ||
            b > 1000000000)
            return error("silence S N");
        return simulator.SilenceAfter(static_cast<int>(a), static_cast<int>(b)) ? ConsoleResult{}
                                                                                : unknownStation(a);
    }
    if (name == "trigger") {
        if (words.size() != 1 || !ParseNumber(words[0], a))
            return error("trigger S");
        return simulator.ForceTrigger(static_cast<int>(a)) ? ConsoleResult{} : unknownStation(a);
    }
    if (name == "print") {
        if (words.size() < 2 || !ParseNumber(words[0], a))
            return error("print S TEXT");
        // The text is the rest of the line after the station, spaces kept.
        std::istringstream again(line);
        std::string skipped, text;
        // The two reads step over the command and the station. From print 1, three spaces and a
        // b, getline takes the rest with its leading spaces, the erase removes those, and the two
        // spaces inside the text stay. Some text is certain to be left, because at least two words
        // were found.
        again >> skipped >> skipped;
        std::getline(again, text);
        text.erase(0, text.find_first_not_of(" \t"));
        return simulator.EnqueuePrint(static_cast<int>(a), text) ? ConsoleResult{} : unknownStation(a);
    }
    // Names must match exactly, case included, so Quit ends up here rather than ending the
    // console.
    return ConsoleResult{false, "unknown command \"" + name + "\"", {}};
}

} // namespace sim
