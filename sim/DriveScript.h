// The drive's script engine as the link sees it (area 0xC0 of the servo
// access): the stored script image with its length, CRC and flags, the
// password, the run state and error record, the queue of printed text, the
// M bits, D registers and named globals, clearing, flashing and the scan
// cycle. Start runs the stored script in the engine (DriveScriptEngine.h),
// one slice per scan cycle of the drive's simulated time.
#pragma once

#include "DriveScriptEngine.h"
#include "DriveTypes.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace sim {

class DriveScript {
public:
    static constexpr int kMaxImage = 65534;
    static constexpr int kFrame = 32;
    static constexpr int kFlashBlock = 4096;
    static constexpr int kPrintChars = 99;
    // Scan cycles a request catches up at most after a quiet line; the
    // script's time skips the rest.
    static constexpr int kMaxCatchUpSlices = 8;

    DriveScript();
    ~DriveScript();
    DriveScript(const DriveScript&) = delete;
    DriveScript& operator=(const DriveScript&) = delete;

    // What the script's drive functions reach; set once by the drive.
    void SetHost(std::unique_ptr<ScriptHost> host) { m_host = std::move(host); }
    // Runs the scan cycles due up to `t` (P4.02 = `scanCycleMs`).
    void AdvanceTo(Clock::time_point t, std::int32_t scanCycleMs);

    // The stored flags after an end frame with `endFrameFlags`: bit 1 set
    // when source text is held (the frame's bit 1, bytecode, clear), bit 0
    // the frame's end flag.
    static std::uint8_t StoredFlags(std::uint8_t endFrameFlags);
    // Blocks in one flash pass of an image of `imageSize` bytes.
    static int FlashBlocks(std::size_t imageSize);

    // Carries out one sub-command; `write` is access 0x51 (else 0x50). The
    // reply starts with the status word.
    Bytes Request(Clock::time_point now, bool write, std::uint8_t sub, const Bytes& data,
                  std::int32_t scanCycleMs);

    // A software reset: the script stops and its variables and pending text are lost.
    void Reset();

    // Test hooks.
    void RaiseError(int line);
    void EnqueuePrint(const std::string& text);
    void LockUpload(bool locked) { m_uploadLocked = locked; }
    void RefuseClear(bool refuse) { m_refuseClear = refuse; }
    // Sub-command `sub` is answered with `status` and not carried out; 0 ends it.
    void RefuseSub(std::uint8_t sub, std::uint16_t status);
    // The stored CRC no longer matches the stored script.
    void DamageStoredCrc() { m_imageCrc = static_cast<std::uint16_t>(~m_imageCrc); }

    bool Running() const { return m_runState == 1; }

private:
    bool Unlocked(Clock::time_point now) const;
    void Start(Clock::time_point now);
    // Ends the running script, its number globals kept as the stored values.
    void DropEngine();
    void Fail(int stateCode, int line, const std::string& message);
    std::uint16_t Clear(int code);
    std::uint16_t Download(const Bytes& data);
    std::uint16_t EndDownload(const Bytes& data);
    std::uint16_t Flash(const Bytes& data);
    Bytes Status() const;
    Bytes ErrorRecord() const;
    Bytes PrintRecord();
    Bytes TransferStatus(Clock::time_point now);
    Bytes ReadGlobal(const Bytes& data) const;
    std::uint16_t WriteGlobal(const Bytes& data);

    // Stored script and the download in progress.
    Bytes m_image;
    std::uint8_t m_imageFlags = 0;
    std::uint16_t m_imageCrc = 0xFFFF;
    Bytes m_incoming;
    std::size_t m_incomingEnd = 0;
    int m_nextFlashBlock = 0;
    int m_flashPasses = 0;

    // Access.
    std::array<std::uint8_t, 8> m_password{};
    std::optional<Clock::time_point> m_unlockedAt; // when the password was presented
    Clock::time_point m_lastRequest{};
    bool m_uploadLocked = false;
    bool m_refuseClear = false;
    std::map<std::uint8_t, std::uint16_t> m_refusedSubs;

    // Run state: run state 0 stopped, 1 running, 2 paused; state code 0
    // stopped, 2 running, 3 paused, above 10 stopped by an error.
    int m_runState = 0;
    int m_stateCode = 0;
    std::uint32_t m_errorLine = 0;
    std::uint32_t m_errorCount = 0;
    std::string m_errorText;
    std::deque<std::string> m_print;

    std::array<std::uint32_t, 4> m_mBits{};
    std::array<std::int32_t, 128> m_dRegisters{};
    std::map<std::string, ScriptGlobal> m_globals; // while no script runs

    std::unique_ptr<ScriptHost> m_host;
    std::unique_ptr<DriveScriptEngine> m_engine; // while a script runs or is paused
    std::optional<Clock::time_point> m_nextSlice;
    bool m_inSlice = false;
    bool m_resetPending = false; // a reset from inside the script, done when its slice ends
};

} // namespace sim
