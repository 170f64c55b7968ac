/*
 * Loads, checks and stores the communication record and hands its link part to
 * drivecall::SetLinkSettings. The record holds list indexes but the ini section holds the real
 * values, so Load looks values up in the tables and Format writes them back. Loading replaces a
 * bad field by its default, whereas setCommSetting refuses the whole record. The link gets its
 * settings from EnsureLinkConfigured or setCommSetting; the mutex and the flag they share keep a
 * late first load from overriding settings already applied.
 */
#include "CommSetting.h"

#include "AtomicSave.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "ResultCodes.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>

namespace cindral {
namespace {

constexpr const char* kSection = "CommSetting";
constexpr std::size_t kMaxPortBytes = 255;

// Set once the link has received settings by either route. It is atomic so that
// EnsureLinkConfigured can test it without taking the mutex.
std::atomic<bool> g_linkConfigured{false};
std::mutex g_settingsMutex; // one store at a time, and no load in the middle of one

std::string SettingsPath() {
    const std::string folder = platform::programFolder();
    return folder.empty() ? std::string() : folder + kSettingsFileName;
}

std::optional<int> ReadInt(const std::string& path, const char* key) {
    const auto text = platform::iniRead(path, kSection, key);
    int value = 0;
    if (!text || text->empty())
        return std::nullopt;
    const auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be a number: "9600x" stops at the x and counts as missing, as does a
    // value too large for int.
    if (ec != std::errc() || ptr != text->data() + text->size())
        return std::nullopt;
    return value;
}

// Turns a stored value into its list index, or -1: 19200 in kBaudRates gives 1.
template <typename T, std::size_t N> int IndexOf(const T (&table)[N], T value) {
    const auto it = std::find(std::begin(table), std::end(table), value);
    return it == std::end(table) ? -1 : static_cast<int>(it - std::begin(table));
}

template <typename T, std::size_t N> bool ValidIndex(const T (&)[N], int index) {
    return index >= 0 && index < static_cast<int>(N);
}

bool ValidPort(const std::string& port) {
    if (port == drivecall::kBuiltInPort)
        return true;
    // A newline in the port would break the single Port= line that Format writes. The cast keeps
    // bytes from 0x80 up, as in UTF-8 paths, from comparing as negative where char is signed.
    return !port.empty() && port.size() <= kMaxPortBytes && port.front() == '/' &&
           std::none_of(port.begin(), port.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The dialog offers the listed time-outs only, but a stored one outside the
// list is kept as it is: the dialog shows it as its first item, and storing
// the record back must give the same value.
bool ValidTimeout(int ms) {
    return ms >= 1 && ms <= kMaxResponseTimeoutMs;
}

bool Valid(const SCommSetting& s) {
    return ValidPort(s.port) && ValidIndex(kBaudRates, s.baudRateIndex) &&
           ValidIndex(kParities, s.parityIndex) && ValidIndex(kStopBits, s.stopBitsIndex) &&
           ValidIndex(kProtocolVariants, s.protocolIndex) && ValidTimeout(s.responseTimeoutMs);
}

// Starts from the defaults and overwrites a field only when its stored value passes, so one bad
// key costs only that field. It takes no lock: both callers already hold g_settingsMutex, which is
// not recursive.
SCommSetting Load() {
    SCommSetting s;
    const std::string path = SettingsPath();
    if (path.empty())
        return s;
    if (const auto kind = ReadInt(path, "DriveKind"); kind && *kind >= 0 && *kind <= 99)
        s.driveKind = *kind;
    if (const auto port = platform::iniRead(path, kSection, "Port"); port && ValidPort(*port))
        s.port = *port;
    if (const auto baud = ReadInt(path, "BaudRate"); baud && IndexOf(kBaudRates, *baud) >= 0)
        s.baudRateIndex = IndexOf(kBaudRates, *baud);
    if (const auto parity = platform::iniRead(path, kSection, "Parity");
        parity && parity->size() == 1 && IndexOf(kParities, (*parity)[0]) >= 0)
        s.parityIndex = IndexOf(kParities, (*parity)[0]);
    if (const auto timeout = ReadInt(path, "ResponseTimeout"); timeout && ValidTimeout(*timeout))
        s.responseTimeoutMs = *timeout;
    if (const auto stop = ReadInt(path, "StopBits"); stop && IndexOf(kStopBits, *stop) >= 0)
        s.stopBitsIndex = IndexOf(kStopBits, *stop);
    if (const auto protocol = ReadInt(path, "Protocol");
        protocol && IndexOf(kProtocolVariants, *protocol) >= 0)
        s.protocolIndex = IndexOf(kProtocolVariants, *protocol);
    return s;
}

// Indexes the tables unchecked, so the record must have passed Valid first. With baudRateIndex 1
// it writes BaudRate=19200, which Load maps back to 1.
std::string Format(const SCommSetting& s) {
    std::ostringstream out;
    out << "; Quillmark communication settings\n"
        << "[" << kSection << "]\n"
        << "DriveKind=" << s.driveKind << "\n"
        << "Port=" << s.port << "\n"
        << "BaudRate=" << kBaudRates[s.baudRateIndex] << "\n"
        << "Parity=" << kParities[s.parityIndex] << "\n"
        << "StopBits=" << kStopBits[s.stopBitsIndex] << "\n"
        << "Protocol=" << kProtocolVariants[s.protocolIndex] << "\n"
        << "ResponseTimeout=" << s.responseTimeoutMs << "\n";
    return out.str();
}

} // namespace

drivecall::LinkSettings LinkSettingsOf(const SCommSetting& s) {
    drivecall::LinkSettings link;
    link.device = s.port;
    // The record may come from any caller, so each index is checked; one out of range leaves the
    // default of LinkSettings in place.
    if (ValidIndex(kBaudRates, s.baudRateIndex))
        link.baud = kBaudRates[s.baudRateIndex];
    if (ValidIndex(kParities, s.parityIndex))
        link.parity = kParities[s.parityIndex];
    if (ValidIndex(kStopBits, s.stopBitsIndex))
        link.stopBits = kStopBits[s.stopBitsIndex];
    link.timeoutMs = s.responseTimeoutMs;
    return link;
}

void EnsureLinkConfigured() {
    if (g_linkConfigured.load())
        return;
    std::lock_guard lock(g_settingsMutex);
    // Tested again under the lock, because another thread may have configured the link between the
    // first test and the lock.
    if (g_linkConfigured.load())
        return;
    drivecall::SetLinkSettings(LinkSettingsOf(Load()));
    g_linkConfigured = true;
}

} // namespace cindral

short getCommSetting(SCommSetting* setting) {
    if (!setting)
        return cindral::kInvalidRequest;
    std::lock_guard lock(cindral::g_settingsMutex);
    *setting = cindral::Load();
    return cindral::kOk;
}

short setCommSetting(const SCommSetting* setting) {
    using namespace cindral;
    if (!setting || !Valid(*setting))
        return kInvalidRequest;
    std::lock_guard lock(g_settingsMutex);
    // Link and flag change under one lock, so a later EnsureLinkConfigured does not put the file's
    // older settings back, which matters when the save below fails.
    drivecall::SetLinkSettings(LinkSettingsOf(*setting));
    g_linkConfigured = true;
    const std::string path = SettingsPath();
    if (path.empty() || !platform::SaveAtomically(path, Format(*setting)))
        return kSettingsNotWritten;
    return kOk;
}
