// The script's transfer sequences against the simulator: the download over
// sizes and options, the upload, faults during both, erase, password change
// and clearing of variables.
#include "ScriptDriveFixture.h"
#include "ScriptResults.h"
#include "ScriptStation.h"
#include "ScriptVarOps.h"

#include "Crc16.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace {

using namespace scriptdrive;
using scripttest::Bytes;
using scripttest::HeardRequest;
using scripttest::ProgressRecorder;
using scripttest::PromptAnswer;
using scripttest::ScriptDriveLine;

// Fills the buffer with a repeating a to z, so that a frame sent from the wrong offset shows up as
// different bytes. The signature overwrites the first four bytes only when there is room for them:
// with n below 4 the result stays plain letters even when bytecode is asked for.
QByteArray Pattern(int n, bool bytecode) {
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    if (bytecode && n >= 4)
        std::memcpy(bytes.data(), "\x1bLua", 4);
    return bytes;
}

// Computes the checksum over the real bytes only, without the zero padding of the last frame. The
// tests use it both for the value in the end frame and for the one the drive reports afterwards.
std::uint16_t Crc(const QByteArray& bytes) {
    return drivecall::Crc16Modbus(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                  static_cast<std::size_t>(bytes.size()));
}

struct ScriptTransfers : ScriptDriveLine {
    // Returns a shared pointer because the download data and RunScriptUpload both take the station
    // that way. A failed opening is reported with EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    std::shared_ptr<const CScriptStation> Open(std::uint8_t station = 1) {
        auto open = std::make_shared<const CScriptStation>(station);
        EXPECT_TRUE(open->IsOpen());
        return open;
    }
    SScriptDownloadData Data(const QByteArray& bytes, bool bytecode, bool flash) {
        SScriptDownloadData data;
        data.station = Open();
        data.bytes = bytes;
        data.bytecode = bytecode;
        data.flash = flash;
        // Marks each row as unused with slot, code and address all -1. A test that turns initVars
        // on therefore sends only the rows it fills in itself;
        // EmptyInitialTableSendsAndCountsNothing relies on this.
        for (SScriptInitVarRow& row : data.initVarTable.rows)
            row = {-1, -1, -1, 0, 0.0f, {}};
        return data;
    }
    // Opens a station of its own for the read, so it also works in tests that hold none. The read
    // is a request too: tests that compare request lists take the list first and call this
    // afterwards.
    SScriptTransferStatus Status() {
        const CScriptStation open(1);
        SScriptTransferStatus status;
        EXPECT_EQ(ReadScriptTransferStatus(1, status), 0);
        return status;
    }
    // Downloads `bytes` as source with no options; the drive then holds them.
    void Store(const QByteArray& bytes) {
        // ASSERT leaves only this helper, not the test that called it. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that they do not go on with a drive that holds something
        // else.
        ProgressRecorder progress;
        ASSERT_EQ(RunScriptDownload(Data(bytes, false, false), progress), 0);
    }
};

struct DownloadCase {
    int n;
    bool bytecode, endFlag, flash, clear, initVars;
};

// Walks through the requests the simulator heard in the exact order the download must send them:
// clear, initial values, frames, end, flash passes. Every option switched off must leave no trace
// in that order.
TEST_F(ScriptTransfers, DownloadOverSizesAndOptions) {
    // The sizes sit around the borders: 3 and 31 fit one frame, 32, 64 and 4096 are multiples of
    // the frame size, 4096 also fills one flash block exactly, and 65534 is the largest length
    // accepted, one below the size refused in the next test.
    const DownloadCase cases[] = {
        {3, false, true, true, false, false},     {31, true, false, false, true, false},
        {32, false, false, true, false, true},    {64, true, true, false, false, false},
        {100, true, false, true, true, true},     {4096, false, true, true, false, false},
        {65534, true, true, false, false, false},
    };
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n));
        const QByteArray bytes = Pattern(c.n, c.bytecode);
        SScriptDownloadData data = Data(bytes, c.bytecode, c.flash);
        data.endFlag = c.endFlag;
        data.clear = c.clear;
        data.initVars = c.initVars;
        if (c.initVars) {
            // Row 4 is code 0 at address 70 with the integer 1; row 9 is code 3 at address 12 with
            // the float 1.5. The integer field of row 9 stays 0, so the bytes heard must come from
            // its float field.
            data.initVarTable.rows[4] = {4, 0, 70, 1, 0.0f, {}};
            data.initVarTable.rows[9] = {9, 3, 12, 0, 1.5f, {}};
        }
        ProgressRecorder progress;
        const std::uint64_t mark = Mark();
        ASSERT_EQ(RunScriptDownload(data, progress), 0);
        const int rows = c.initVars ? 2 : 0;
        // The clear counts 10, each row 1 and each byte 1, or 4 with flash: once for the frames
        // and once for each of the three passes. For n = 100 with clear, rows and flash that is 10
        // + 2 + 400 = 412.
        EXPECT_EQ(progress.total, (c.clear ? 10 : 0) + rows + (c.flash ? 4 * c.n : c.n));
        EXPECT_EQ(progress.done, progress.total);
        EXPECT_TRUE(progress.neverBack) << "the count never goes back";

        std::vector<HeardRequest> heard = ScriptRequestsSince(mark);
        // The cursor moves on with each request checked. Reading through at() throws when too few
        // requests were heard, and the comparison with heard.size() at the end catches any extra
        // ones.
        std::size_t at = 0;
        if (c.clear) {
            ASSERT_EQ(heard.at(at).sub, kSubClear);
            EXPECT_EQ(heard.at(at++).data, Bytes{11});
        }
        if (c.initVars) {
            EXPECT_EQ(heard.at(at).sub, kSubWriteMBit);
            EXPECT_EQ(heard.at(at++).data, (Bytes{70, 1}));
            // Values travel low byte first: 1.5f is 0x3FC00000 and goes out as 00 00 C0 3F, after
            // the address 12 and the count 1. Frame offsets, lengths and checksums go the other
            // way round, high byte first.
            EXPECT_EQ(heard.at(at).sub, kSubWriteD);
            EXPECT_EQ(heard.at(at++).data, (Bytes{12, 1, 0x00, 0x00, 0xC0, 0x3F}));
        }
        // Frames: floor(n / 32) + 1, the last zero-padded (all zero at n when n % 32 == 0).
        const int frames = c.n / 32 + 1;
        for (int f = 0; f < frames; ++f) {
            const HeardRequest& frame = heard.at(at++);
            ASSERT_EQ(frame.sub, kSubDownloadFrame) << f;
            // The offset leads the 32 data bytes, high byte first: frame 9 starts at 288 = 0x0120
            // and begins with 01 20. For n = 65534 the last of the 2048 frames starts at 65504,
            // which still fits the two bytes.
            Bytes expected = {static_cast<std::uint8_t>((32 * f) >> 8), static_cast<std::uint8_t>(32 * f)};
            for (int i = 32 * f; i < 32 * f + 32; ++i)
                expected.push_back(i < c.n ? static_cast<std::uint8_t>(bytes[i]) : 0);
            ASSERT_EQ(frame.data, expected) << f;
        }
        const std::uint16_t crc = Crc(bytes);
        const HeardRequest& end = heard.at(at++);
        EXPECT_EQ(end.sub, kSubEndDownload);
        // Bit 0 carries the end flag and bit 1 the bytecode mark, so a script with both ends with
        // 3.
        const std::uint8_t flags = static_cast<std::uint8_t>((c.endFlag ? 1 : 0) | (c.bytecode ? 2 : 0));
        EXPECT_EQ(end.data,
                  (Bytes{static_cast<std::uint8_t>(c.n >> 8), static_cast<std::uint8_t>(c.n),
                         static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc), flags}));
        if (c.flash) {
            // Each of the three passes goes over the whole script again and closes with its own FF
            // FF request. The block count follows the same rule as the frames: n = 4096 gives
            // blocks at 0 and 0x1000, n = 100 only the one at 0.
            for (int pass = 0; pass < 3; ++pass) {
                for (int k = 0; k <= c.n / 4096; ++k) {
                    EXPECT_EQ(heard.at(at).sub, kSubFlash);
                    EXPECT_EQ(heard.at(at++).data,
                              (Bytes{static_cast<std::uint8_t>((4096 * k) >> 8), 0, 0x10, 0}));
                }
                EXPECT_EQ(heard.at(at++).data, (Bytes{0xFF, 0xFF, 0x10, 0x00}));
            }
        }
        EXPECT_EQ(at, heard.size());

        // The requests can be right while the drive stored something else, so the drive's own
        // length and checksum are compared as well.
        const SScriptTransferStatus status = Status();
        EXPECT_EQ(status.storedLength, c.n);
        EXPECT_EQ(status.storedChecksum, crc);
    }
}

// One byte more than the largest size accepted. Data() opens its station after the mark, so the
// empty list also shows that opening a station sends no script request.
TEST_F(ScriptTransfers, TooLargeIsRefusedBeforeSending) {
    ProgressRecorder progress;
    const std::uint64_t mark = Mark();
    EXPECT_EQ(RunScriptDownload(Data(Pattern(65535, false), false, false), progress), kScriptTooLarge);
    EXPECT_EQ(ScriptRequestsSince(mark).size(), 0u);
}

// A drive that refuses the clear request must still end up with cleared variables: the download
// writes zeros over them block by block and then carries on with its frames as usual.
TEST_F(ScriptTransfers, ClearFallsBackToZeroBlocksWhenRefused) {
    ASSERT_TRUE(simulator->RefuseClear(1, true));
    SScriptDownloadData data = Data(Pattern(10, false), false, false);
    data.clear = true;
    ProgressRecorder progress;
    const std::uint64_t mark = Mark();
    ASSERT_EQ(RunScriptDownload(data, progress), 0);
    const std::vector<HeardRequest> heard = ScriptRequestsSince(mark);
    ASSERT_GE(heard.size(), 34u);
    EXPECT_EQ(heard[0].sub, kSubClear);
    // 32 blocks of 4 values cover addresses 0 to 127; the last block, r = 31, starts at 124.
    for (int r = 0; r < 32; ++r) {
        Bytes expected = {static_cast<std::uint8_t>(4 * r), 4};
        // The address and the count take two bytes and four values of four bytes take 16, hence 18
        // bytes with everything after the header zero.
        expected.resize(18, 0);
        EXPECT_EQ(heard[1 + static_cast<std::size_t>(r)].sub, kSubWriteD);
        EXPECT_EQ(heard[1 + static_cast<std::size_t>(r)].data, expected) << r;
    }
    // Four words of four bytes hold 128 bits, so a single request clears all of M after the 32
    // blocks of D.
    Bytes words = {0, 4};
    words.resize(18, 0);
    EXPECT_EQ(heard[33].sub, kSubWriteMWords);
    EXPECT_EQ(heard[33].data, words);
    EXPECT_EQ(heard[34].sub, kSubDownloadFrame);
}

TEST_F(ScriptTransfers, EmptyInitialTableSendsAndCountsNothing) {
    SScriptDownloadData data = Data(Pattern(10, false), false, false);
    data.initVars = true;
    ProgressRecorder progress;
    const std::uint64_t mark = Mark();
    ASSERT_EQ(RunScriptDownload(data, progress), 0);
    // Only the 10 script bytes count. Turning initVars on adds nothing by itself, and the bytes
    // fit into one frame before the end request.
    EXPECT_EQ(progress.total, 10);
    EXPECT_EQ(SubsSince(mark), (std::vector<int>{kSubDownloadFrame, kSubEndDownload}));
}

TEST_F(ScriptTransfers, DamagedInitialRowsTakePartInNothing) {
    // Rows a damaged file left with a slot set but a code or address the
    // drive does not know: none is sent or counted, whatever its slot says.
    SScriptDownloadData data = Data(Pattern(10, false), false, false);
    data.initVars = true;
    // Each row breaks one rule: row 1 has address -1, row 2 address 128 (the last one is 127), row
    // 3 code 4 (initial values stop at 3), row 4 code -1 and row 5 address -200. Row 120 is sound
    // and shows that a bad row before it does not stop the rest.
    data.initVarTable.rows[1] = {1, 0, -1, 1, 0.0f, {}};
    data.initVarTable.rows[2] = {2, 1, 128, 5, 0.0f, {}};
    data.initVarTable.rows[3] = {3, 4, 7, 5, 0.0f, {}};
    data.initVarTable.rows[4] = {4, -1, 7, 5, 0.0f, {}};
    data.initVarTable.rows[5] = {5, 2, -200, 5, 0.0f, {}};
    data.initVarTable.rows[120] = {120, 1, 9, 33, 0.0f, {}};
    ProgressRecorder progress;
    const std::uint64_t mark = Mark();
    ASSERT_EQ(RunScriptDownload(data, progress), 0);
    EXPECT_EQ(progress.total, 10 + 1);
    const std::vector<HeardRequest> heard = ScriptRequestsSince(mark);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].sub, kSubWriteD);
    // The sound row is the only write: address 9, one value, 33 low byte first. The frame and the
    // end request make up the other two of the three requests.
    EXPECT_EQ(heard[0].data, (Bytes{9, 1, 33, 0, 0, 0}));
    EXPECT_EQ(heard[1].sub, kSubDownloadFrame);
}

TEST_F(ScriptTransfers, StatusTextsInBothLanguages) {
    EXPECT_EQ(ScriptTransferText(EScriptTransferText::kWriting, false), "Script writing...");
    EXPECT_EQ(ScriptTransferText(EScriptTransferText::kUploading, true), QStringLiteral(u"脚本上载中..."));
    EXPECT_EQ(ScriptTransferText(EScriptTransferText::kClearing, true), QStringLiteral(u"清零变量中..."));
    EXPECT_EQ(ScriptTransferText(EScriptTransferText::kInitVars, false), "Ini vars writing...");
}

// Faults mid-download: each ends with its code, and the drive keeps the old
// script, since the end frame never passed.
TEST_F(ScriptTransfers, FaultsMidDownloadKeepTheOldScript) {
    ShortTimeout();
    const QByteArray old = Pattern(40, false);
    ASSERT_NO_FATAL_FAILURE(Store(old));
    // Each fault is a function because it has to strike in the middle of the download, from the
    // progress callback, not before the start.
    struct Fault {
        const char* what;
        std::function<void()> inject;
        short result;
    };
    const Fault faults[] = {
        {"silent", [&] { simulator->SilenceAfter(1, 0); }, kDcNoReply},
        {"corrupted", [&] { simulator->CorruptReplies(10); }, kDcCorrupted},
        {"garbled", [&] { simulator->GarbleReplies(10); }, kDcCorrupted},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        ProgressRecorder progress;
        // 200 bytes take 200 / 32 + 1 = 7 frames and each frame is one advance, so the fault
        // strikes with two frames sent and five to go.
        progress.onAdvance = [&](int advances) {
            if (advances == 2)
                fault.inject();
        };
        EXPECT_EQ(RunScriptDownload(Data(Pattern(200, true), true, true), progress), fault.result);
        // All three faults are undone whichever one was set. The simulator is shared by the loop's
        // rounds, and the status read just below needs a drive that answers properly.
        simulator->SetOffline(1, false);
        simulator->CorruptReplies(0);
        simulator->GarbleReplies(0);
        const SScriptTransferStatus status = Status();
        EXPECT_EQ(status.storedLength, old.size());
        EXPECT_EQ(status.storedChecksum, Crc(old));
    }
}

// A single damaged reply must not end the download, unlike the ten in a row of the test above. No
// request list is compared here: the outcome that counts is a result of 0 and a stored checksum
// that matches.
TEST_F(ScriptTransfers, OneCorruptedReplyIsAbsorbed) {
    ProgressRecorder progress;
    progress.onAdvance = [&](int advances) {
        if (advances == 1)
            simulator->CorruptReplies(1);
    };
    const QByteArray bytes = Pattern(100, false);
    ASSERT_EQ(RunScriptDownload(Data(bytes, false, false), progress), 0);
    EXPECT_EQ(Status().storedChecksum, Crc(bytes));
}

TEST_F(ScriptTransfers, CancelBetweenFramesAndBlocks) {
    const QByteArray old = Pattern(40, false);
    ASSERT_NO_FATAL_FAILURE(Store(old));
    ProgressRecorder progress;
    // 300 bytes would take 10 frames. Cancelling at the second advance leaves exactly two frames
    // and no end request, so the drive still reports the old length of 40.
    progress.cancelAt = 2;
    const std::uint64_t mark = Mark();
    EXPECT_EQ(RunScriptDownload(Data(Pattern(300, true), true, false), progress), kScriptCancelled);
    EXPECT_EQ(SubsSince(mark), (std::vector<int>{kSubDownloadFrame, kSubDownloadFrame}));
    EXPECT_EQ(Status().storedLength, old.size());

    // During a flash pass: the script is stored, the passes stop between blocks.
    ProgressRecorder flashing;
    // The count is 256 + 1 frames plus one block, 258. The end request is no advance of its own,
    // or the cancel would come before the first block.
    flashing.cancelAt = 8192 / 32 + 1 + 1; // all frames of 8192 bytes, then one block
    const std::uint64_t flashMark = Mark();
    EXPECT_EQ(RunScriptDownload(Data(Pattern(8192, true), true, true), flashing), kScriptCancelled);
    const std::vector<int> subs = SubsSince(flashMark);
    // Guards the index below, since size() - 2 would wrap around on a shorter list. An end request
    // followed by one single flash request shows that the cancel took effect right after the first
    // block.
    ASSERT_GE(subs.size(), 2u);
    EXPECT_EQ(subs[subs.size() - 2], kSubEndDownload);
    EXPECT_EQ(subs.back(), kSubFlash);
}

TEST_F(ScriptTransfers, SourceRoundTripIncludingChinese) {
    const QByteArray text = QByteArray("print(\"") + "\xC4\xE3\xBA\xC3" + "\")\n-- 32 bytes and more\n";
    // The three sources are 35, 32 and 64 bytes long, the last one being the 35 bytes filled up
    // with dashes. They need 2, 2 and 3 frames, with the last frame asked for at offset 32, 32 and
    // 64.
    for (const QByteArray& source : {text, text.left(32), text.left(64).leftJustified(64, '-')}) {
        ASSERT_NO_FATAL_FAILURE(Store(source));
        const auto open = Open();
        SScriptTransferStatus status;
        PromptAnswer none;
        // Fills in the status that RunScriptUpload works from, so it has to come first. With no
        // password set the prompt must not be used, which the count of questions confirms.
        ASSERT_EQ(PrepareScriptUpload(1, none.Prompt(), status), 0);
        EXPECT_EQ(none.asked, 0);
        ProgressRecorder progress;
        // Starts with other content so that the comparison proves the text is replaced, not
        // appended to.
        QByteArray uploaded = "old";
        const std::uint64_t mark = Mark();
        ASSERT_EQ(RunScriptUpload(open, status, progress, uploaded), 0);
        EXPECT_EQ(uploaded, source);
        EXPECT_EQ(progress.total, source.size() + 2);
        // The frame at the stored length is asked for too when it is a multiple of 32.
        const std::vector<HeardRequest> heard = ScriptRequestsSince(mark);
        ASSERT_EQ(heard.size(), static_cast<std::size_t>(source.size() / 32 + 1));
        const int lastOffset = 32 * (static_cast<int>(heard.size()) - 1);
        EXPECT_EQ(heard.back().data,
                  (Bytes{static_cast<std::uint8_t>(lastOffset >> 8), static_cast<std::uint8_t>(lastOffset)}));
    }
}

TEST_F(ScriptTransfers, UploadRefusals) {
    ProgressRecorder progress;
    // Bytecode held: not uploadable, and the text stays as it was.
    {
        ProgressRecorder down;
        ASSERT_EQ(RunScriptDownload(Data(Pattern(70, true), true, false), down), 0);
        const auto open = Open();
        SScriptTransferStatus status;
        // Preparing succeeds even with bytecode in the drive; the refusal comes from
        // RunScriptUpload. An empty prompt is enough because no password is set and it is not
        // called.
        ASSERT_EQ(PrepareScriptUpload(1, {}, status), 0);
        QByteArray text = "kept";
        EXPECT_EQ(RunScriptUpload(open, status, progress, text), kScriptNotUploadable);
        EXPECT_EQ(text, "kept");
    }
    // A checksum that does not match the bytes read.
    {
        ASSERT_NO_FATAL_FAILURE(Store(Pattern(50, false)));
        const auto open = Open();
        SScriptTransferStatus status;
        ASSERT_EQ(PrepareScriptUpload(1, {}, status), 0);
        // Flips one bit in the test's copy of the status only. The drive still holds a sound
        // script, so the mismatch can only come from comparing the bytes read with this value.
        status.storedChecksum ^= 0x0100;
        QByteArray text = "kept";
        EXPECT_EQ(RunScriptUpload(open, status, progress, text), kScriptChecksumMismatch);
        EXPECT_EQ(text, "kept");
    }
    // The lock.
    {
        ASSERT_TRUE(simulator->LockUpload(1, true));
        const CScriptStation open(1);
        SScriptTransferStatus status;
        // The lock is reported already while preparing, so a caller learns of it before any upload
        // is started.
        EXPECT_EQ(PrepareScriptUpload(1, {}, status), kScriptUploadLocked);
        ASSERT_TRUE(simulator->LockUpload(1, false));
    }
}

TEST_F(ScriptTransfers, PasswordBeforeTransfers) {
    {
        const CScriptStation open(1);
        ASSERT_EQ(SetScriptPassword(1, "pw"), 0);
    }
    const auto open = Open();
    SScriptTransferStatus status;
    // The three answers are a wrong password, a closed prompt and the right one. Refused and
    // cancelled have separate result codes, and neither attempt may keep the right password from
    // working afterwards.
    PromptAnswer wrong{QStringLiteral("bad")}, cancel{std::nullopt}, right{QStringLiteral("pw")};
    EXPECT_EQ(PrepareScriptUpload(1, wrong.Prompt(), status), kScriptPasswordRefused);
    EXPECT_EQ(PrepareScriptUpload(1, cancel.Prompt(), status), kScriptPasswordCancelled);
    const std::uint64_t mark = Mark();
    EXPECT_EQ(PrepareScriptDownload(1, cancel.Prompt()), kScriptPasswordCancelled);
    // The status request comes before the prompt, since the drive has to say whether a password is
    // needed. A cancelled prompt sends no password either.
    EXPECT_EQ(SubsSince(mark), std::vector<int>{kSubTransferStatus}); // no stop after a cancelled prompt
    EXPECT_EQ(PrepareScriptDownload(1, right.Prompt()), 0);
    EXPECT_EQ(right.asked, 1);
}

TEST_F(ScriptTransfers, FaultsMidUploadLeaveTheTextAlone) {
    ShortTimeout();
    ASSERT_NO_FATAL_FAILURE(Store(Pattern(200, false)));
    const auto open = Open();
    SScriptTransferStatus status;
    // One prepared status serves both attempts below. Each starts from a text of its own, which
    // must come back unchanged because the upload hands over its bytes only on success.
    ASSERT_EQ(PrepareScriptUpload(1, {}, status), 0);
    {
        ProgressRecorder progress;
        progress.cancelAt = 3;
        QByteArray text = "kept";
        EXPECT_EQ(RunScriptUpload(open, status, progress, text), kScriptCancelled);
        EXPECT_EQ(text, "kept");
    }
    {
        ProgressRecorder progress;
        // The silent drive comes last, since nothing in this test brings the station back.
        progress.onAdvance = [&](int advances) {
            if (advances == 2)
                simulator->SilenceAfter(1, 0);
        };
        QByteArray text = "kept";
        EXPECT_EQ(RunScriptUpload(open, status, progress, text), kDcNoReply);
        EXPECT_EQ(text, "kept");
    }
}

TEST_F(ScriptTransfers, EraseStopsThenErases) {
    ASSERT_NO_FATAL_FAILURE(Store(Pattern(50, false)));
    const CScriptStation open(1);
    const std::uint64_t mark = Mark();
    ASSERT_EQ(EraseScriptSequence(1, {}), 0);
    // The order is the rule here: the status first, then the stop, and only then the erase, so
    // that a script is not erased while it runs.
    EXPECT_EQ(SubsSince(mark), (std::vector<int>{kSubTransferStatus, kSubStop, kSubErase}));
    EXPECT_EQ(Status().storedLength, 0);
}

TEST_F(ScriptTransfers, PasswordChangeAndTheLaterPrompts) {
    const CScriptStation open(1);
    // Nine characters are one too many: the new password travels as eight bytes, as the empty one
    // further down shows.
    PromptAnswer none, tooLong{QStringLiteral("123456789")}, cancel{std::nullopt};
    std::uint64_t mark = Mark();
    EXPECT_EQ(ChangeScriptPassword(1, none.Prompt(), tooLong.Prompt()), kScriptNewPasswordRefused);
    EXPECT_EQ(ChangeScriptPassword(1, none.Prompt(), cancel.Prompt()), kScriptPasswordCancelled);
    // Both failed changes end after their status request; nothing that could alter the password
    // has been sent.
    EXPECT_EQ(SubsSince(mark), (std::vector<int>{kSubTransferStatus, kSubTransferStatus}));
    EXPECT_EQ(none.asked, 0); // no password set: none asked for

    PromptAnswer secret{QStringLiteral("s3cret")};
    ASSERT_EQ(ChangeScriptPassword(1, none.Prompt(), secret.Prompt()), 0);
    EXPECT_NE(Status().accessFlags & kAccessPassword, 0);
    // From now on every sequence asks for it.
    PromptAnswer wrong{QStringLiteral("guess")};
    EXPECT_EQ(EraseScriptSequence(1, wrong.Prompt()), kScriptPasswordRefused);
    EXPECT_EQ(wrong.asked, 1);
    // An empty new password goes as eight zero bytes and removes the protection.
    PromptAnswer empty{QString()};
    mark = Mark();
    // The old password answers the first prompt and the new one the second. The three requests are
    // the status, the old password presented and the new one set, in that order.
    ASSERT_EQ(ChangeScriptPassword(1, secret.Prompt(), empty.Prompt()), 0);
    const std::vector<HeardRequest> heard = ScriptRequestsSince(mark);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[1].sub, kSubPresentPassword);
    EXPECT_EQ(heard[2].sub, kSubSetPassword);
    EXPECT_EQ(heard[2].data, Bytes(8, 0));
    EXPECT_EQ(Status().accessFlags & kAccessPassword, 0);
}

TEST(ScriptClearCode, RangesToCode) {
    struct Case {
        SScriptClearChoice choice;
        int code;
    };
    // The tens digit comes from the first three choices and the units digit from the last three: 0
    // for none, 1 for all, 2 for low, 3 for high. Low and high together count as all, so the
    // fourth case gives 11 and not a sum; low D with high M gives 23.
    const Case cases[] = {
        {{}, 0},
        {{true, false, false, true, false, false}, 11},
        {{false, true, false, false, false, true}, 23},
        {{false, true, true, false, true, true}, 11},
        {{false, false, true, false, true, false}, 32},
        {{false, false, false, false, true, false}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptClearCode(c.choice), c.code);
}

TEST_F(ScriptTransfers, ClearingSendsItsCodeOrTheChosenRanges) {
    const CScriptStation open(1);
    SScriptClearChoice lowDHighM;
    lowDHighM.lowD = true;
    lowDHighM.highM = true;
    std::uint64_t mark = Mark();
    ASSERT_EQ(ClearScriptVariables(1, {}, lowDHighM), 0);
    std::vector<HeardRequest> heard = ScriptRequestsSince(mark);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].data, Bytes{23});

    ASSERT_TRUE(simulator->RefuseClear(1, true));
    mark = Mark();
    ASSERT_EQ(ClearScriptVariables(1, {}, lowDHighM), 0);
    heard = ScriptRequestsSince(mark);
    // The status and the refused clear come first, then 25 blocks of four D values from address 0
    // to 99, then one M word. Only the chosen ranges are written, unlike the 32 blocks of the full
    // clear.
    ASSERT_EQ(heard.size(), 2u + 25u + 1u);
    for (int block = 0; block < 25; ++block) {
        EXPECT_EQ(heard[2 + static_cast<std::size_t>(block)].sub, kSubWriteD);
        EXPECT_EQ(heard[2 + static_cast<std::size_t>(block)].data[0], 4 * block);
    }
    EXPECT_EQ(heard.back().sub, kSubWriteMWords);
    // Word 3 with a count of 1 and four zero bytes: with 32 bits to a word these are M 96 to 127.
    EXPECT_EQ(heard.back().data, (Bytes{3, 1, 0, 0, 0, 0}));

    // Nothing chosen is a success, not an error. The clear is still set to be refused here, yet
    // neither a clear request nor a zero block follows the status.
    mark = Mark();
    EXPECT_EQ(ClearScriptVariables(1, {}, SScriptClearChoice{}), 0);
    EXPECT_EQ(SubsSince(mark), std::vector<int>{kSubTransferStatus});
}

} // namespace
