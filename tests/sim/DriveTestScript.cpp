// The script area (0xC0) of the simulated drive.
#include "DriveScriptFixture.h"

#include <cstring>

using namespace simtest;

namespace {

// The checksum is pinned to known values first, because the tests below judge the drive's reported
// CRC with this same function. They then go through the script area by sub-command: download and
// upload, passwords, running, printing, variables, globals and flash passes. Most download a
// script first, since the drive begins with none, and read the transfer status to see what was
// stored.
TEST(SimDriveScriptCrc, IsCrc16Modbus) {
    const auto crc = [](const char* text) {
        return sim::DriveScript::Crc16(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text));
    };
    EXPECT_EQ(crc("abc"), 0x5749);
    EXPECT_EQ(crc("123456789"), 0x4B37);
    // With no bytes to process, the start value comes out unchanged.
    EXPECT_EQ(crc(""), 0xFFFF);
}

TEST_F(SimDriveScript, DownloadRoundTripsWithItsCrc) {
    // 64 fills two 32-byte frames exactly, 70 leaves six bytes for a third, 1 is less than a
    // frame, and 5000 needs both bytes of the length field.
    for (std::size_t size : {64u, 70u, 1u, 5000u}) {
        sim::Bytes image(size);
        // The size is part of the pattern, so an image left from the previous round would not
        // match.
        for (std::size_t i = 0; i < size; ++i)
            image[i] = static_cast<std::uint8_t>(i * 7 + size);
        ASSERT_EQ(Command(4), 0);
        ASSERT_EQ(Download(image, 0x00), 0) << size;
        const sim::Bytes status = TransferStatus();
        // Length and CRC are sent high byte first, unlike the variable values further down.
        EXPECT_EQ(status[4] << 8 | status[5], static_cast<int>(size));
        const std::uint16_t crc = static_cast<std::uint16_t>(status[6] << 8 | status[7]);
        EXPECT_EQ(crc, sim::DriveScript::Crc16(image.data(), image.size()));
        const sim::Bytes back = Upload(size);
        EXPECT_EQ(back, image) << size;
    }
}

// Stored flags: bit 1 "source text held" (the end frame's bit 1, bytecode,
// clear), bit 0 the end flag; an erase holds no source any more.
TEST_F(SimDriveScript, StoredFlagsTellWhetherSourceIsHeld) {
    struct Case {
        std::uint8_t endFrame, stored;
    };
    // For 0x01 the clear bit 1 means source, stored as 2, and the end flag adds 1, giving 0x03.
    // For 0x03 only the end flag remains.
    for (const Case c : {Case{0x00, 0x02}, Case{0x01, 0x03}, Case{0x02, 0x00}, Case{0x03, 0x01}}) {
        ASSERT_EQ(Download(sim::Bytes(40, 's'), c.endFrame), 0);
        EXPECT_EQ(TransferStatus()[3], c.stored) << int(c.endFrame);
        ASSERT_EQ(Command(20), 0);
        EXPECT_EQ(TransferStatus()[3], 0) << int(c.endFrame);
    }
}

TEST_F(SimDriveScript, HooksRefuseASubCommandAndDamageTheCrc) {
    ASSERT_EQ(Download(sim::Bytes(40, 'h'), 0x00), 0);
    // Sub-command 23 is the end frame. Refusing it lets the data frames of the next download
    // through but keeps the new image from replacing the stored one.
    drive.RefuseScriptSub(23, 0x8030);
    EXPECT_EQ(Download(sim::Bytes(50, 'i'), 0x00), 0x8030);
    EXPECT_EQ(TransferStatus()[5], 40); // not carried out
    drive.RefuseScriptSub(24, 0x802C);
    const sim::Bytes refusedRead = Script(false, 24, {}, 8);
    EXPECT_EQ(refusedRead, (sim::Bytes{0x80, 0x2C, 0, 0, 0, 0, 0, 0})); // zero-filled to the length asked
    // A status of 0 lifts the refusal set for that sub-command.
    drive.RefuseScriptSub(24, 0);
    drive.RefuseScriptSub(23, 0);
    const sim::Bytes before = TransferStatus();
    // Changes only the CRC the drive reports; the stored bytes still upload as they were, so the
    // mismatch shows up only by computing the CRC over the upload.
    drive.DamageScriptCrc();
    const sim::Bytes after = TransferStatus();
    const sim::Bytes image = Upload(40);
    EXPECT_EQ(image, sim::Bytes(40, 'h'));
    EXPECT_EQ(before[6] << 8 | before[7], sim::DriveScript::Crc16(image.data(), image.size()));
    EXPECT_NE(after[6] << 8 | after[7], sim::DriveScript::Crc16(image.data(), image.size()));
}

TEST_F(SimDriveScript, IdentityHookGivesKindAndModelCode) {
    // Takes effect on the living drive: the identity reply, P3.99 and access to the script area
    // all follow at once.
    drive.SetIdentity(0, 850);
    EXPECT_EQ(Run(0x0D)[2], 0);
    EXPECT_EQ(I32(Run(0x0D), 4), 850);
    EXPECT_EQ(Param(3, 99), 850);
    EXPECT_EQ(Status(Script(false, 24, {}, 8)), 0x802E); // kind 0 has no script engine
    drive.SetIdentity(1, 1075);
    EXPECT_EQ(Run(0x0D)[2], 1);
    EXPECT_EQ(Param(3, 99), 1075);
    ASSERT_EQ(Write(4, 29, {1}), sim::kAccessOk); // code above 13: P4.29 switches the script function
    EXPECT_EQ(Status(Script(false, 24, {}, 8)), 0);
}

TEST_F(SimDriveScript, DamagedDownloadKeepsTheStoredScript) {
    const std::string text = "while true do TIM_Wait(100) end --  kept";
    const sim::Bytes first(text.begin(), text.end());
    ASSERT_EQ(first.size(), 40u);
    ASSERT_EQ(Download(first, 0x01), 0);
    ASSERT_EQ(TransferStatus()[3], 0x03);
    // Frames of a second script, then an end frame whose CRC does not match.
    sim::Bytes frame(34, 'b');
    // The first two bytes of a frame are its offset in the script, and the other 32 are data.
    frame[0] = frame[1] = 0xFF;
    ASSERT_EQ(Command(21, frame), 0x802B); // beyond the largest script
    frame[0] = frame[1] = 0;
    ASSERT_EQ(Command(21, frame), 0);
    // The length of 32 agrees with the one frame sent, so the CRC alone is the cause of the
    // refusal.
    EXPECT_EQ(Command(23, {0, 32, 0x12, 0x34, 0x02}), 0x802B);
    EXPECT_EQ(Command(23, {0, 64, 0x12, 0x34, 0x02}), 0x802B); // longer than what came
    const sim::Bytes status = TransferStatus();
    EXPECT_EQ(status[5], 40);
    // The flags are those of the first script too; the 0x02 of the refused end frame was not taken
    // over.
    EXPECT_EQ(status[3], 0x03);
    EXPECT_EQ(Upload(40), first);
    // Not while the script runs.
    ASSERT_EQ(Command(1), 0);
    // A running script blocks both a new data frame and an erase.
    EXPECT_EQ(Command(21, frame), 0x802D);
    EXPECT_EQ(Command(20), 0x802D);
}

TEST_F(SimDriveScript, PasswordGatesEraseUntilTheNextTransferStatus) {
    ASSERT_EQ(Download(sim::Bytes(10, 'x'), 0x02), 0);
    ASSERT_EQ(Command(26, Password("secret")), 0);
    // Bit 0x40 tells that a password is set.
    EXPECT_EQ(TransferStatus()[2] & 0x40, 0x40);
    EXPECT_EQ(Command(20), 0x802F);
    // Differs from the password only in the case of its last letter.
    EXPECT_EQ(Command(27, Password("secreT")), 0x802F);
    EXPECT_EQ(Command(20), 0x802F);
    EXPECT_EQ(Command(27, Password("secret")), 0);
    EXPECT_EQ(Command(4), 0); // run commands need no password
    EXPECT_EQ(Command(20), 0);
    // Reading the status here has a side effect the next line depends on: it ends the unlocked
    // state.
    EXPECT_EQ(TransferStatus()[5], 0);    // erased
    EXPECT_EQ(Command(29, {11}), 0x802F); // the transfer status locked it again
    EXPECT_EQ(Command(27, Password("secret")), 0);
    Advance(61s); // idle too long
    EXPECT_EQ(Command(29, {11}), 0x802F);
    EXPECT_EQ(Command(27, Password("secret")), 0);
    EXPECT_EQ(Command(26, Password("")), 0); // no password any more
    EXPECT_EQ(TransferStatus()[2] & 0x40, 0);
    EXPECT_EQ(Command(29, {11}), 0);
}

TEST_F(SimDriveScript, RunStateAndErrorRecord) {
    // RunState gives the state and the error code. The states are 0 stopped, 1 running and 2
    // paused; codes above 10 are errors.
    EXPECT_EQ(RunState(), (std::pair{0, 0}));
    ASSERT_EQ(Command(1), 0);
    EXPECT_EQ(RunState(), (std::pair{0, 11})); // no script
    sim::Bytes record = Script(false, 6, {}, 210);
    // The message starts at offset 10 of the record, behind the status word and the line number at
    // offset 2.
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + 10), "[string \"SrvLua\"]:1: no script");

    ASSERT_EQ(DownloadText("while true do TIM_Wait(10) end"), 0);
    ASSERT_EQ(Command(1), 0);
    EXPECT_EQ(RunState(), (std::pair{1, 2}));
    ASSERT_EQ(Command(3), 0);
    EXPECT_EQ(RunState().first, 2);
    // Sub-command 2 resumes the paused script, with the same state and code as after the start.
    ASSERT_EQ(Command(2), 0);
    EXPECT_EQ(RunState(), (std::pair{1, 2}));
    drive.RaiseScriptError(now, 17);
    EXPECT_GT(RunState().second, 10);
    record = Script(false, 6, {}, 210);
    EXPECT_EQ(I32(record, 2), 17);
    // Searching backwards from position 0 is a starts-with test; the wording after the line number
    // is left open.
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(record.data() + 10)).rfind("[string \"SrvLua\"]:17:", 0),
        0u);
    ASSERT_EQ(Command(4), 0);
    // Stopping also clears the error code.
    EXPECT_EQ(RunState(), (std::pair{0, 0}));
}

TEST_F(SimDriveScript, PrintedTextIsReadRecordByRecord) {
    EXPECT_EQ(Script(false, 5, {}, 8)[5], 0);
    drive.EnqueuePrint("hello");
    drive.EnqueuePrint(std::string(150, 'z'));
    EXPECT_EQ(Script(false, 5, {}, 8)[5], 1);
    std::vector<std::string> texts;
    // Each read takes one record off the queue. Byte 3 is 1 while more follow, so the loop ends
    // with the last record instead of reading an empty one.
    for (;;) {
        const sim::Bytes r = Script(false, 7, {}, 106);
        ASSERT_EQ(r[2], 100);
        texts.emplace_back(reinterpret_cast<const char*>(r.data() + 6));
        if (r[3] != 1)
            break;
    }
    // A record has 100 bytes for text and its terminator, so 150 characters arrive as 99 and 51.
    EXPECT_EQ(texts, (std::vector<std::string>{"hello", std::string(99, 'z'), std::string(51, 'z')}));
    EXPECT_EQ(Script(false, 5, {}, 8)[5], 0);
    // Reading an empty queue is no error; the record length is simply 0.
    EXPECT_EQ(Script(false, 7, {}, 106)[2], 0);
}

TEST_F(SimDriveScript, VariablesAndTheirClearCodes) {
    // Writes 1, 2, 3, -1 over and over into D0 to D127, four registers per command, and sets all
    // 128 M bits as four words. No register is left at zero, so a zero seen later must come from a
    // clear.
    const auto fill = [&] {
        for (std::uint8_t r = 0; r < 128; r += 4)
            ASSERT_EQ(Command(51, {r, 4, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), 0);
        ASSERT_EQ(Command(49, {0, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF}),
                  0);
    };
    const auto d = [&](std::uint8_t r) { return I32(Script(false, 50, {r, 1}, 6), 2); };
    const auto mWord = [&](std::size_t w) {
        // Reads all four M words each time, 2 + 16 bytes, and picks one. Word w holds the bits
        // from 32 × w on.
        return static_cast<std::uint32_t>(I32(Script(false, 48, {}, 18), 2 + 4 * w));
    };
    struct Case {
        std::uint8_t code;
        // One probe for each range that a code can clear: low D, D from 100 on, low M, and M from
        // 96 on, which is word 3.
        bool d0, d100, m0, m96; // still set afterwards
    };
    const Case cases[] = {{11, false, false, false, false},
                          {23, false, true, true, false},
                          {32, true, false, false, true},
                          {1, true, true, false, false},
                          {30, true, false, true, true}};
    for (const Case& c : cases) {
        // Needed before every row, because the clear of the row before has left zeros.
        fill();
        ASSERT_EQ(Command(29, {c.code}), 0) << int(c.code);
        EXPECT_EQ(d(0) != 0, c.d0) << int(c.code);
        EXPECT_EQ(d(103) != 0, c.d100) << int(c.code);
        EXPECT_EQ(mWord(0) != 0, c.m0) << int(c.code);
        EXPECT_EQ((mWord(3) & 0xFFFFFFFFu) != 0, c.m96) << int(c.code);
    }
    fill();
    EXPECT_EQ(d(3), -1);
    EXPECT_EQ(Command(29, {14}), 0x802B);
    drive.RefuseClear(true);
    EXPECT_EQ(Command(29, {11}), 0x802D);
    // D3 still holds the -1 of the fill, so neither the unknown code nor the refused clear touched
    // it.
    EXPECT_EQ(d(3), -1);

    ASSERT_EQ(Command(49, {1, 1, 0, 0, 0, 0}), 0);
    ASSERT_EQ(Command(52, {33, 1}), 0);
    // M33 is bit 33 - 32 = 1 of word 1, which was just zeroed, hence the value 2.
    EXPECT_EQ(mWord(1), 2u);
    EXPECT_EQ(Command(52, {128, 1}), 0x802B);
    // Registers 126 to 128 are asked for, and the last one exists no more; the start alone would
    // be in range.
    EXPECT_EQ(Command(51, {126, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0x802B);
    EXPECT_EQ(Status(Script(false, 50, {128, 1}, 6)), 0x802B);
}

TEST_F(SimDriveScript, GlobalsByName) {
    const auto read = [&](const std::string& name, std::uint8_t type) {
        // The request gives the length of the name, then its type, then the text; the length byte
        // is what separates the name from the zero padding.
        sim::Bytes req{static_cast<std::uint8_t>(name.size()), type};
        req.insert(req.end(), name.begin(), name.end());
        req.resize(50, 0); // the page's fixed request buffer
        return Script(false, 53, req, 6);
    };
    const auto write = [&](const std::string& name, std::uint8_t type, std::uint32_t value) {
        // A write puts the value first, low byte first, and the name's length and type behind it.
        sim::Bytes req{static_cast<std::uint8_t>(value),       static_cast<std::uint8_t>(value >> 8),
                       static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24),
                       static_cast<std::uint8_t>(name.size()), type};
        req.insert(req.end(), name.begin(), name.end());
        req.resize(50, 0);
        return Command(54, req);
    };
    EXPECT_EQ(Status(read("speed", 0)), 0x802C);
    ASSERT_EQ(write("speed", 0, static_cast<std::uint32_t>(-1500)), 0);
    EXPECT_EQ(I32(read("speed", 0), 2), -1500);
    ASSERT_EQ(write("gain_2", 1, 0x40490FDB), 0); // 3.14159274f
    EXPECT_EQ(static_cast<std::uint32_t>(I32(read("gain_2", 1), 2)), 0x40490FDBu);
    // The type asked for decides the form of the reply: the stored float is converted and loses
    // its fraction, rather than having its bits handed out as an integer.
    EXPECT_EQ(I32(read("gain_2", 0), 2), 3); // read as an integer
    EXPECT_EQ(write("2bad", 0, 1), 0x802B);
    // Even 31 characters fit the 50-byte request, so it is the name's own limit that refuses this.
    EXPECT_EQ(write(std::string(31, 'a'), 0, 1), 0x802B);
    EXPECT_EQ(Status(read("", 0)), 0x802B);
}

// Each pass writes blocks 0 .. n/4096, as the program sends them.
TEST_F(SimDriveScript, FlashPassesTakeTheProgramsBlocks) {
    EXPECT_EQ(Command(25, {0, 0, 0x10, 0}), 0x802D); // nothing stored
    struct Case {
        std::size_t size;
        int blocks;
    };
    // The count is size / 4096 + 1, so an exact multiple takes one block more: 4096 gives 2 and
    // 8192 gives 3.
    for (const Case c : {Case{100, 1}, Case{4095, 1}, Case{4096, 2}, Case{5000, 2}, Case{8192, 3}}) {
        ASSERT_EQ(Download(sim::Bytes(c.size, 'q'), 0x02), 0);
        for (int pass = 0; pass < 3; ++pass) {
            for (int k = 0; k < c.blocks; ++k)
                EXPECT_EQ(Command(25, {static_cast<std::uint8_t>(k * 0x10), 0, 0x10, 0}), 0)
                    << c.size << " " << k;
            EXPECT_EQ(Command(25, {static_cast<std::uint8_t>(c.blocks * 0x10), 0, 0x10, 0}), 0x802B)
                << c.size;
            // Offset 0xFFFF ends the pass. It is accepted although a surplus block was refused
            // just before, so that refusal does not spoil the pass.
            EXPECT_EQ(Command(25, {0xFF, 0xFF, 0x10, 0}), 0) << c.size;
        }
    }
    // A finished pass starts the count anew, so the next block must be block 0 again.
    EXPECT_EQ(Command(25, {0x10, 0, 0x10, 0}), 0x802B); // out of order
    EXPECT_EQ(Command(25, {0, 0, 0x10, 0}), 0);
    // The script stored last has 8192 bytes and needs three blocks, but only block 0 was sent.
    EXPECT_EQ(Command(25, {0xFF, 0xFF, 0x10, 0}), 0x802B); // blocks missing
    // A block size of 0x0800 instead of 0x1000 is refused even at offset 0.
    EXPECT_EQ(Command(25, {0, 0, 0x08, 0}), 0x802B);
}

TEST_F(SimDriveScript, UploadLockAndAccessRules) {
    drive.LockUpload(true);
    // Bit 0x80 announces the lock, so a caller can know of it before it tries an upload.
    EXPECT_EQ(TransferStatus()[2] & 0x80, 0x80);
    EXPECT_EQ(Status(Script(false, 22, {0, 0}, 34)), 0x802D);
    drive.LockUpload(false);
    EXPECT_EQ(Status(Script(false, 22, {0, 0}, 34)), 0);
    EXPECT_EQ(Status(Script(true, 5, {}, 8)), 0x802E);   // wrong direction
    EXPECT_EQ(Status(Script(false, 99, {}, 8)), 0x802E); // no such sub-command
    ASSERT_EQ(Write(4, 29, {0}), sim::kAccessOk);        // script function off
    // Sub-command 5 is a valid read, yet it gets 0x802D and not the 0x802E of an unknown one: the
    // area exists but is switched off.
    EXPECT_EQ(Status(Script(false, 5, {}, 8)), 0x802D);
}

} // namespace
