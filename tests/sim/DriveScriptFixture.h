// The script area (0xC0) of a simulated drive on a hand-driven clock: its
// requests, a download and upload as the script page makes them, and the
// run state.
#pragma once

#include "DriveScript.h"
#include "DriveTestFixture.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace simtest {

struct SimDriveScript : DriveFixture {
    sim::Bytes Script(bool write, std::uint8_t sub, const sim::Bytes& data = {},
                      std::uint8_t replyLength = 2) {
        return ServoAccess(write ? 0x51 : 0x50, 0xC0, 0, 0, sub, replyLength, data);
    }
    std::uint16_t Command(std::uint8_t sub, const sim::Bytes& data = {}) {
        return Status(Script(true, sub, data));
    }
    static sim::Bytes Password(const char* text) {
        sim::Bytes b(8, 0);
        std::memcpy(b.data(), text, std::strlen(text));
        return b;
    }
    // Downloads `image` as the script page does: 32-byte frames, the last one
    // zero-padded (an all-zero frame when the size is a multiple of 32), then
    // the end frame. Returns the end frame's status.
    std::uint16_t Download(const sim::Bytes& image, std::uint8_t flags) {
        for (std::size_t offset = 0;; offset += 32) {
            sim::Bytes frame{static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset)};
            for (std::size_t i = 0; i < 32; ++i)
                frame.push_back(offset + i < image.size() ? image[offset + i] : 0);
            EXPECT_EQ(Command(21, frame), 0) << offset;
            if (image.size() < offset + 32)
                break;
        }
        const std::uint16_t crc = sim::DriveScript::Crc16(image.data(), image.size());
        return Command(23,
                       {static_cast<std::uint8_t>(image.size() >> 8), static_cast<std::uint8_t>(image.size()),
                        static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc), flags});
    }
    sim::Bytes Upload(std::size_t length) {
        sim::Bytes out;
        for (std::size_t offset = 0;; offset += 32) {
            const sim::Bytes frame = Script(
                false, 22, {static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset)}, 34);
            EXPECT_EQ(Status(frame), 0);
            const std::size_t take = std::min<std::size_t>(32, length - offset);
            out.insert(out.end(), frame.begin() + 2, frame.begin() + 2 + static_cast<std::ptrdiff_t>(take));
            if (length < offset + 32)
                return out;
        }
    }
    // Downloads source text with its terminating zero counted out, as the page sends it.
    std::uint16_t DownloadText(const std::string& text) {
        return Download(sim::Bytes(text.begin(), text.end()), 0x00);
    }
    sim::Bytes TransferStatus() { return Script(false, 24, {}, 8); }
    // Scan cycles pass in steps of `step`, one status request each, until the
    // script has stopped or `limit` has passed; the run state and state code.
    std::pair<int, int> RunUntilStopped(sim::Clock::duration limit = 10s, sim::Clock::duration step = 10ms) {
        for (sim::Clock::duration passed{}; passed < limit; passed += step) {
            Advance(step);
            if (RunState().first == 0)
                break;
        }
        return RunState();
    }
    // The printed records waiting, in order.
    std::vector<std::string> PrintRecords() {
        std::vector<std::string> texts;
        for (;;) {
            const sim::Bytes r = Script(false, 7, {}, 106);
            if (r[2] != 100)
                return texts;
            texts.emplace_back(reinterpret_cast<const char*>(r.data() + 6));
            if (r[3] != 1)
                return texts;
        }
    }
    // The error record: its first value (the line) and its text.
    std::pair<int, std::string> ErrorRecord() {
        const sim::Bytes r = Script(false, 6, {}, 210);
        return {I32(r, 2), std::string(reinterpret_cast<const char*>(r.data() + 10))};
    }
    // Sub-command 53 with the page's 50-byte buffer: the reply.
    sim::Bytes ReadGlobal(const std::string& name, bool asFloat) {
        sim::Bytes req{static_cast<std::uint8_t>(name.size()), static_cast<std::uint8_t>(asFloat)};
        req.insert(req.end(), name.begin(), name.end());
        req.resize(50, 0);
        return Script(false, 53, req, 6);
    }
    std::uint16_t WriteGlobal(const std::string& name, bool asFloat, std::uint32_t bits) {
        sim::Bytes req{static_cast<std::uint8_t>(bits),        static_cast<std::uint8_t>(bits >> 8),
                       static_cast<std::uint8_t>(bits >> 16),  static_cast<std::uint8_t>(bits >> 24),
                       static_cast<std::uint8_t>(name.size()), static_cast<std::uint8_t>(asFloat)};
        req.insert(req.end(), name.begin(), name.end());
        req.resize(50, 0);
        return Command(54, req);
    }
    std::pair<int, int> RunState() {
        const sim::Bytes s = Script(false, 5, {}, 8);
        return {s[2], s[4]};
    }
};

} // namespace simtest
