// Position-table documents end to end in the program, against a simulated
// drive on a pseudo-terminal: new tables offline and from a connection
// entry (a wrong entry and a cancelled read make no document), ".PDC" files
// opened (a damaged one says why) and saved (a failed save says so in the
// user's language), and closing with the close dialog, writing to the drive
// the window shows and saving as chosen.
#include "PosEditDoc.h"

#include "../app/ConnectionsFixture.h"

#include "Cindral.h"
#include "ComboBoxChoice.h"
#include "CommandCodes.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "ConnectionCheck.h"
#include "DocTemplate.h"
#include "Drivecall.h"
#include "FileCloseDlg.h"
#include "FileDialog.h"
#include "MainFrame.h"
#include "MessageHelpers.h"
#include "OnModal.h"
#include "PosEditDocTemplate.h"
#include "PosEditView.h"
#include "PosTableBlock.h"
#include "PosTableFile.h"
#include "PosTableSamples.h"
#include "PosTableTransfer.h"
#include "ProgressDlg.h"
#include "ResultCodes.h"
#include "SheetView.h"
#include "TargetStation.h"
#include "TovrelApp.h"
#include "View.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

using testsupport::LanguagePackScope;
using testsupport::MessageBoxRecorder;
using testsupport::OnModal;

namespace {

constexpr int kStation = 3;      // the drive of connection entry 1
constexpr int kSilentEntry = 2;  // an entry whose station never answers
constexpr int kOtherEntry = 3;   // an entry of another drive that answers
constexpr int kOtherStation = 5; // its station

// The order in SetUp and TearDown matters: the simulator and the connection list stand before the
// application starts, and the application ends before the port is closed and the simulator
// destroyed. `mark` is shared state: StartSimulator sets it, Sent moves it on, and a test may set
// it itself to look at the traffic from a chosen moment.
struct PosEditDocTest : ::testing::Test {
    testsupport::TempProgramFolder folder;
    EnglishPack pack;
    std::unique_ptr<sim::DriveSimulator> simulator;
    // Borrowed pointer: SetUp moves the owning pointer into theApp, so nothing here may delete the
    // template.
    CUieDocTemplate* docTemplate = nullptr;
    // Sequence number of the last request already looked at; Sent reports what came after it.
    std::uint64_t mark = 0;

    // The helpers are wrapped in ASSERT_NO_FATAL_FAILURE because a fatal assertion inside a helper
    // leaves just that helper. Without the wrapper SetUp would go on and start the application
    // with no drive on the line.
    void SetUp() override {
        CUieProgressDlg::SetTimingForTests({5, 10, 5000});
        ASSERT_NO_FATAL_FAILURE(StartSimulator(0));
        ASSERT_TRUE(WriteMainIniInt("FileSerive", "InitialDialog", 0));
        // theApp outlives a single test and one test below sets kind 1, so the kind is put back to
        // 0 before each test.
        theApp.SetFileKind(0);
        // The document's own kind with its own view, whose drive box names
        // the drive the document writes to at close.
        auto made = std::make_unique<CUieDocTemplate>(
            doc::PositionTable,
            [](const OpenRequest& request) { return std::make_unique<CPosEditDoc>(request); },
            [](CUieDocument& document) -> CUieView* { return new CPosEditView(document); }, PosEditDocKind());
        // Taken before the move on the next line, after which `made` is empty.
        docTemplate = made.get();
        theApp.AddDocTemplate(std::move(made));
        ASSERT_TRUE(theApp.InitInstance({}));
    }
    void TearDown() override {
        // The answerer installed by AnswerFileDialogs captures this fixture, so it has to go
        // before the fixture does.
        platform::setFileDialogAnswerer({});
        theApp.ExitInstance();
        drivecall::ClosePort();
        simulator.reset();
        // The timing is a static setting and not part of a dialog, so the short test values would
        // otherwise stay in force for whatever runs next in the same process.
        CUieProgressDlg::SetTimingForTests(CUieProgressDlg::kDefaultTiming);
    }

    // The simulator paced at `baud` (0: at once) with two drives; entry 1 is
    // the first and the current connection, entry 2 a station that is not
    // there, entry 3 the other drive.
    void StartSimulator(int baud) {
        // Also serves as a restart: a test that needs a paced line calls it again with a baud
        // rate. The port is closed first, so that it does not stay open on the terminal of the
        // simulator being destroyed.
        drivecall::ClosePort();
        simulator.reset();
        sim::SimulatorOptions options;
        // Two stations exist, 3 and 5. The list written below also names station 9, which is in no
        // option here, and that is what makes entry 2 silent.
        options.stations = {{kStation, "QA100"}, {kOtherStation, "QA100"}};
        options.baud = baud;
        simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        ASSERT_TRUE(simulator->Start(&error)) << error;
        ASSERT_NO_FATAL_FAILURE(UseSimulatorPort(*simulator));
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable(
            {{1, kStation, "Axis"}, {kSilentEntry, 9, "Gone"}, {kOtherEntry, kOtherStation, "Other"}}, 1));
        // Whatever was requested while setting up lies before the mark and does not turn up in the
        // first Sent.
        mark = simulator->LastRequest();
    }

    // The point codes written ("w 0x05") and parameters set ("P2.1=3") since
    // the last look.
    std::vector<std::string> Sent() {
        // Each call uses up the log, so a bare `Sent();` in a test throws away the traffic so far.
        // A point request with access 0x51 gives "w" and its code, a point request with another
        // access gives "r", and a parameter request counts if it carries values. Parameter reads
        // add nothing, which is why a whole table read comes out as 15 steps.
        std::vector<std::string> steps;
        for (const auto& r : simulator->RequestLogSince(mark)) {
            // Moved for every request, also for those that add no step. The loop runs over a log
            // fetched once before the first pass, so changing the mark here does not shorten it.
            mark = r.sequence;
            char text[32];
            if (r.command == drivecall::kServoAccess && r.access == 0x51) {
                std::snprintf(text, sizeof text, "w 0x%02X", r.index);
                steps.push_back(text);
            } else if (r.command == drivecall::kServoAccess) {
                steps.push_back("r");
            } else if (r.paramGroup > 0 && !r.paramValues.empty()) {
                steps.push_back("P" + std::to_string(r.paramGroup) + "." + std::to_string(r.paramNumber) +
                                "=" + std::to_string(r.paramValues.at(0)));
            }
        }
        return steps;
    }

    // The points and both settings.
    static void ExpectSameTable(const SPosTableData& a, const SPosTableData& b) {
        // Name, kind and date are left out of the comparison; a test that cares about them checks
        // them on its own.
        ExpectSamePosPoints(a, b);
        EXPECT_EQ(a.nDecimals, b.nDecimals);
        EXPECT_EQ(a.bValue5Milli, b.bValue5Milli);
    }

    // Gives null unless there is exactly one document, so a test asserting a non-null result also
    // notices a second or left-over one. A document of another class gives null too, through the
    // cast.
    CPosEditDoc* OnlyDocument() const {
        if (docTemplate->GetDocuments().size() != 1)
            return nullptr;
        return qobject_cast<CPosEditDoc*>(docTemplate->GetDocuments().front());
    }
    // A new table built offline for file kind `kind`.
    CPosEditDoc* NewOffline(int kind = 0) {
        // An empty path together with a request that names no connection entry is what makes the
        // table new and offline. The result is null when no document was made.
        OpenRequest request;
        request.fileKind = kind;
        return qobject_cast<CPosEditDoc*>(docTemplate->OpenDocumentFile(QString(), request));
    }
    QString Path(const char* name) const { return QString::fromStdString(folder.FilePath(name)); }

    // Closes the document's window as its close box does; true when the
    // document went.
    bool CloseWindow(CUieDocument* document) {
        // The frame is fetched while the document still exists. After the close `document` may
        // point to a destroyed object, so the code below compares its address with the template's
        // list and does not use it in any other way.
        QWidget* frame = document->GetViews().front()->Frame();
        frame->close();
        QApplication::processEvents();
        return std::find(docTemplate->GetDocuments().begin(), docTemplate->GetDocuments().end(), document) ==
               docTemplate->GetDocuments().end();
    }

    // Answers the close dialog: the two boxes as given, then `button`
    // ("c1" OK, "c7" close without saving, "c2" Cancel); records the presets.
    struct CloseAnswer {
        // The first three members are the test's instructions, the rest is what the dialog
        // reported. The presets start as the opposite of what the first test expects (write off,
        // save on), so its checks cannot pass on untouched defaults when no dialog came up.
        bool write, save;
        const char* button;
        bool presetWrite = true, presetSave = false;
        bool shown = false;
    };
    // The handler keeps a reference to `answer`, so the caller must declare the answer before the
    // returned object and keep both alive until the close has ended.
    static std::unique_ptr<OnModal<CUieFileCloseDlg>> AnswerClose(CloseAnswer& answer) {
        return std::make_unique<OnModal<CUieFileCloseDlg>>([&answer](CUieFileCloseDlg& dialog) {
            answer.shown = true;
            auto* write = dialog.findChild<QCheckBox*>(QStringLiteral("c11902"));
            auto* save = dialog.findChild<QCheckBox*>(QStringLiteral("c11901"));
            // Both presets are read before either box is changed, as setting a box would overwrite
            // what the dialog offered.
            answer.presetWrite = write->isChecked();
            answer.presetSave = save->isChecked();
            write->setChecked(answer.write);
            save->setChecked(answer.save);
            dialog.findChild<QPushButton*>(QString::fromLatin1(answer.button))->click();
        });
    }

    // The Save dialog's requests, answered in turn from `answers` (empty:
    // Cancel).
    std::vector<platform::FileDialogRequest> fileRequests;
    void AnswerFileDialogs(std::vector<QString> answers) {
        // The lambda owns its copy of the answers and is mutable because it takes one off the
        // front per request. The request is recorded first, so a dialog that gets cancelled still
        // leaves its trace in `fileRequests`.
        platform::setFileDialogAnswerer(
            [this, answers = std::move(answers)](const platform::FileDialogRequest& request) mutable {
                fileRequests.push_back(request);
                if (answers.empty())
                    return QString();
                QString answer = answers.front();
                answers.erase(answers.begin());
                return answer;
            });
    }

    // The highest value the progress dialog's bar showed while `transfer` ran.
    static int HighestProgressDuring(const std::function<void()>& transfer) {
        // The transfer blocks this function, but the modal progress dialog runs its own event
        // loop, in which the timer keeps firing. The bar is sampled, not followed, and 0 comes
        // back when no sample saw the dialog. Callers therefore check for more than 0 as well as
        // less than 100: the second check alone would pass without any dialog.
        int highest = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&highest] {
            if (auto* dialog = qobject_cast<CUieProgressDlg*>(QApplication::activeModalWidget()))
                if (auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("c11429")))
                    highest = std::max(highest, bar->value());
        });
        watch.start(1);
        transfer();
        watch.stop();
        return highest;
    }

    // The point and parameter writes station `station` received so far.
    int WritesTo(int station) const {
        // Counts from the start of the current simulator's log and leaves `mark` alone, so it can
        // be mixed freely with Sent. Writes a test makes directly with PosTableWriteDrive are
        // counted too.
        const auto log = simulator->RequestLogSince(0);
        return static_cast<int>(std::count_if(log.begin(), log.end(), [station](const auto& r) {
            return r.station == station && ((r.command == drivecall::kServoAccess && r.access == 0x51) ||
                                            (r.paramGroup > 0 && !r.paramValues.empty()));
        }));
    }

    static QStringList Texts(const MessageBoxRecorder& boxes) {
        QStringList texts;
        for (const auto& box : boxes.Boxes())
            texts << box.text;
        return texts;
    }
};

// What a write of all points sends, by point code.
std::vector<std::string> AllPointWrites() {
    // Uses the same text form as Sent and runs in table order, so the two lists can be compared
    // directly, order included.
    std::vector<std::string> steps;
    for (int n = 0; n < kPosTablePoints; ++n) {
        char text[16];
        std::snprintf(text, sizeof text, "w 0x%02X", PosTablePointCode(n));
        steps.push_back(text);
    }
    return steps;
}

QByteArray FileBytes(const QString& path) {
    // A file that cannot be opened gives the same empty result as an empty file; a caller that
    // must tell them apart has to check for existence itself.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The case without an ini setting comes first because the file written for the second case stays
// in the folder. The first expects a new table to count as changed, the second, with
// NewFileNeedSave=0, expects it not to.
TEST_F(PosEditDocTest, NewOfflineTableTakesTheFileKindAndTheConfiguredModifiedState) {
    const struct {
        int kind;
        const char* ini; // BrenloSRV.ini, empty for none
        bool modified;
    } cases[] = {{1, "", true}, {0, "[FileSerive]\nNewFileNeedSave=0\n", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        if (*c.ini)
            folder.WriteFile("BrenloSRV.ini", c.ini);
        MessageBoxRecorder boxes;
        CPosEditDoc* document = NewOffline(c.kind);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->GetTable()->nDriveType, c.kind);
        // No connection entry stands behind the table, hence "0"; a table read through entry 1 is
        // named "1" in the next test.
        EXPECT_STREQ(document->GetTable()->szName, "0");
        EXPECT_EQ(document->IsModified(), c.modified);
        EXPECT_TRUE(boxes.Boxes().empty());
        // Nothing to ask about an unchanged table.
        CloseAnswer answer{false, false, "c2"};
        // Armed in both cases, with Cancel as its button. If the dialog came up for the unchanged
        // table it would be answered and recorded in `shown`, and the test would fail instead of
        // waiting for a person.
        auto closer = AnswerClose(answer);
        EXPECT_EQ(CloseWindow(document), !c.modified);
        EXPECT_EQ(answer.shown, c.modified);
        if (c.modified) {
            EXPECT_FALSE(answer.presetWrite);
            EXPECT_TRUE(answer.presetSave);
            // Cancel left the document open; it is removed so that the next case starts without
            // one.
            docTemplate->CloseAllDocuments();
        }
    }
    EXPECT_TRUE(Sent().empty()) << "an offline table talks to no drive";
}

TEST_F(PosEditDocTest, NewTableFromAConnectionEntryReadsItsDrive) {
    // The table is put on the drive first, so that what the new document holds can be compared
    // with known values. The Sent call after the write drops those requests; otherwise the 15
    // expected at the end would include them.
    SPosTableData onDrive = DistinctPosTable();
    ASSERT_EQ(PosTableWriteDrive(kStation, true, &onDrive), 0);
    Sent();
    // Set to a kind other than 0 on purpose: the kind check below would prove nothing if the
    // application's kind were 0 as well.
    theApp.SetFileKind(1);
    MessageBoxRecorder boxes;
    ASSERT_EQ(theApp.GetMainWnd()->OpenNewDocFromStation(1, QStringLiteral(".PDC")), 0);
    CPosEditDoc* document = OnlyDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
    ExpectSameTable(*document->GetTable(), onDrive);
    EXPECT_STREQ(document->GetTable()->szName, "1") << "named after the entry, not the station";
    EXPECT_EQ(document->GetTable()->nDriveType, 0) << "a table from a drive keeps kind 0";
    EXPECT_NE(document->GetTable()->szDateTime[0], '\0');
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(Sent().size(), 15u) << "the 15 points read from the entry's station";
}

TEST_F(PosEditDocTest, NoTableFromAnEntryThatDoesNotResolveOrAnswer) {
    // Entry 5 is not in the list: nothing is read from anywhere, station 1
    // included. A station that never answers fails the first point request
    // as "no connection"; a drive whose P2-01 no display can show fails the
    // read after its requests.
    int station = 0;
    // The expected code is taken from the resolver itself and not written down here, so the test
    // checks that the same failure reaches the message, whatever its number.
    const short unresolved = resolveStation(5, 0, 0, &station, 0, 0);
    ASSERT_NE(unresolved, 0);
    const struct {
        const char* what;
        int entry;
        std::function<void()> arrange;
        int code;
        bool sendsRequests;
    } cases[] = {
        {"not in the list", 5, [] {}, unresolved, false},
        {"silent", kSilentEntry, [] {}, cindral::kNoReply, true},
        {"P2-01 held at 6", 1, [this] { simulator->ForceParam(kStation, 2, 1, 6); }, cindral::kCorruptedReply,
         true},
    };
    // The case that forces a parameter stands last, since the forced value stays in the simulator
    // for the rest of the test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Taken after `arrange` and just before the attempt, so that the last check of the loop
        // sees the requests of this attempt alone.
        mark = simulator->LastRequest();
        MessageBoxRecorder boxes;
        EXPECT_NE(theApp.GetMainWnd()->OpenNewDocFromStation(c.entry, QStringLiteral(".PDC")), 0);
        EXPECT_FALSE(docTemplate->HasDocument());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].buttons, QMessageBox::Ok);
        EXPECT_EQ(boxes.Boxes()[0].text, ErrorCodeText(c.code));
        // Keeps the comparison above honest: if a code had no text, two empty strings would be
        // equal and a blank message box would pass.
        EXPECT_FALSE(boxes.Boxes()[0].text.isEmpty());
        EXPECT_EQ(!simulator->RequestLogSince(mark).empty(), c.sendsRequests);
    }
}

TEST_F(PosEditDocTest, CancellingTheReadOfANewTableMakesNoDocument) {
    // Paced at 9600 baud, so that the read is still running when the handler clicks Cancel; at
    // full speed it could be over before that.
    ASSERT_NO_FATAL_FAILURE(StartSimulator(9600));
    MessageBoxRecorder boxes;
    OnModal<CUieProgressDlg> cancel(
        [](CUieProgressDlg& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("c2"))->click(); });
    EXPECT_NE(theApp.GetMainWnd()->OpenNewDocFromStation(1, QStringLiteral(".PDC")), 0);
    EXPECT_TRUE(cancel.Done());
    EXPECT_FALSE(docTemplate->HasDocument());
    EXPECT_EQ(Texts(boxes), QStringList{ErrorCodeText(cindral::kCancelled)});
    EXPECT_FALSE(ErrorCodeText(cindral::kCancelled).isEmpty());
    EXPECT_LT(Sent().size(), 15u) << "the read stopped early";
}

// Goes through one broken read, one good read and one broken write on the same document. The table
// read in the middle supplies the settings that the write sends, which is where P2.42=1 and P2.1=3
// further down come from.
TEST_F(PosEditDocTest, ReadAndWriteUnderTheProgressDialog) {
    SPosTableData onDrive = DistinctPosTable();
    ASSERT_EQ(PosTableWriteDrive(kStation, true, &onDrive), 0);
    CPosEditDoc* document = NewOffline();
    ASSERT_NE(document, nullptr);
    SPosTableData& table = *document->GetTable();

    // A drive lost part-way through a read: nothing of it is taken.
    const SPosTableData before = table;
    // Silence after 5 requests falls inside the 15 point requests, so some points have already
    // arrived when the read fails. The comparison with `before` shows that those were not copied
    // into the table.
    simulator->SilenceAfter(kStation, 5);
    EXPECT_NE(document->ReadFromDrive(kStation), 0);
    EXPECT_EQ(std::memcmp(&table.Points, &before.Points, sizeof table.Points), 0);
    EXPECT_EQ(table.nDecimals, before.nDecimals);
    // The same drive answers again and the same call succeeds, so the failed read left nothing
    // behind that blocks the next one.
    simulator->SetOffline(kStation, false);
    ASSERT_EQ(document->ReadFromDrive(kStation), 0);
    ExpectSameTable(table, onDrive);

    // A write whose last request fails: the points sent lose their marks,
    // and the dialog never showed completion.
    for (int n = 0; n < kPosTablePoints; ++n)
        table.Points[n].bModified = 1;
    Sent();
    // 15 points and P2.42 make 16 answered requests, so the 17th, P2.1, is the first one without a
    // reply. That is the latest place at which this write can still fail.
    simulator->SilenceAfter(kStation, 16);
    int result = 0;
    const int highest = HighestProgressDuring([&] { result = document->WriteToDrive(kStation, true); });
    EXPECT_EQ(result, cindral::kNoReply);
    EXPECT_GT(highest, 0);
    EXPECT_LT(highest, 100) << "no completion for a failed write";
    // The 15 points and P2-42 went; P2-01 got no answer.
    std::vector<std::string> sent = Sent();
    // A lower bound, because P2.1 may be sent again when no reply comes. The list is then cut to
    // its first 16 steps, which have to match exactly.
    ASSERT_GE(sent.size(), 17u);
    EXPECT_EQ(sent.back(), "P2.1=3");
    sent.resize(16);
    std::vector<std::string> expected = AllPointWrites();
    expected.push_back("P2.42=1");
    EXPECT_EQ(sent, expected);
    for (int n = 0; n < kPosTablePoints; ++n)
        EXPECT_EQ(table.Points[n].bModified, 0) << n;
}

// Write protection refuses P2-42 after the points went: a failure with its
// code, and the dialog never showed completion.
TEST_F(PosEditDocTest, ARefusedSettingWriteIsAFailure) {
    // Paced, so the dialog shows the transfer under way.
    ASSERT_NO_FATAL_FAILURE(StartSimulator(9600));
    // P2.42 goes out after the 15 points and is refused, and P2.1 does not follow: the write stops
    // at the first failure. The expected list therefore ends at P2.42=0, while the points before
    // it count as written and lose their marks.
    CPosEditDoc* document = NewOffline();
    ASSERT_NE(document, nullptr);
    SPosTableData& table = *document->GetTable();
    ASSERT_EQ(PosTableSetField(8, 3, 1234, &table), 0);
    // Forced inside the simulator and not sent over the line, so it adds no request of its own to
    // the log.
    ASSERT_TRUE(simulator->ForceParam(kStation, 2, 74, 1));
    Sent();
    int result = 0;
    const int highest = HighestProgressDuring([&] { result = document->WriteToDrive(kStation, true); });
    EXPECT_EQ(result, cindral::kWriteProtected);
    EXPECT_GT(highest, 0);
    EXPECT_LT(highest, 100) << "no completion for a failed write";
    std::vector<std::string> expected = AllPointWrites();
    expected.push_back("P2.42=0");
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(table.Points[8].bModified, 0) << "the points themselves were written";
}

// A local change with its mark is in the table before the read. After the cancel the points must
// be the same byte for byte, so neither the edit nor the mark that would send it later is lost.
TEST_F(PosEditDocTest, CancelReachesTheTransferAndLeavesTheTableAlone) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator(9600));
    CPosEditDoc* document = NewOffline();
    ASSERT_NE(document, nullptr);
    SPosTableData& table = *document->GetTable();
    table.Points[4].lPosition = 4444;
    table.Points[4].bModified = 1;
    const SPosTableData before = table;
    OnModal<CUieProgressDlg> cancel(
        [](CUieProgressDlg& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("c2"))->click(); });
    EXPECT_EQ(document->ReadFromDrive(kStation), cindral::kCancelled);
    EXPECT_TRUE(cancel.Done());
    EXPECT_EQ(std::memcmp(&table.Points, &before.Points, sizeof table.Points), 0);
    EXPECT_LT(Sent().size(), 15u) << "the worker stopped, it was not given up";
    // Few requests alone could also mean that the dialog stopped waiting while the worker hung. A
    // count of 0 shows that the worker really came to its end.
    EXPECT_EQ(CUieProgressDlg::AbandonedWorkerCount(), 0);
}

TEST_F(PosEditDocTest, OpeningAFileAndADamagedOne) {
    // Name and kind are given values that a new table does not have ("Axis" and 1 against "0" and
    // 0), so finding them after opening shows that they came from the file.
    SPosTableData saved = DistinctPosTable();
    std::strcpy(saved.szName, "Axis");
    saved.nDriveType = 1;
    const QString good = Path("table.PDC");
    ASSERT_EQ(PosTableSave(QFile::encodeName(good).constData(), &saved), 0);
    MessageBoxRecorder boxes;
    auto* document = qobject_cast<CPosEditDoc*>(theApp.OpenDocumentFile(good));
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
    ExpectSameTable(*document->GetTable(), saved);
    EXPECT_STREQ(document->GetTable()->szName, "Axis");
    EXPECT_FALSE(document->IsModified());
    // The loop below expects no document after each failed open, which holds only if the good one
    // is gone first.
    docTemplate->CloseAllDocuments();

    // Decimals out of range, and a header that is not a position table's.
    QByteArray bytes = FileBytes(good);
    const struct {
        const char* name;
        QByteArray content;
        int code;
    } damaged[] = {
        {"decimals.PDC", QByteArray(bytes).replace(",3\r\n", ",9\r\n"), cindral::kParaFileDamaged},
        {"magic.pdc", "HELLO,QVR7, Axis,1.1.2026 - 10:00,0,2\r\n" + bytes.mid(bytes.indexOf('\n') + 1),
         cindral::kParaFileWrongMagic},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        // Guards the replacement: if ",3\r\n" did not occur in the saved file, the copy would be
        // equal to the good file and the case would test nothing.
        ASSERT_NE(d.content, bytes);
        const QString path = Path(d.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(d.content);
        file.close();
        MessageBoxRecorder failed;
        EXPECT_EQ(theApp.OpenDocumentFile(path), nullptr);
        EXPECT_FALSE(docTemplate->HasDocument());
        EXPECT_EQ(Texts(failed),
                  QStringList{AppendExtraText(ErrorCodeText(d.code), QDir::toNativeSeparators(path))});
    }
}

TEST_F(PosEditDocTest, SavingKeepsThePointMarksAndAFailureSaysSoInTheUsersLanguage) {
    // The mark says that a point still has to go to the drive, the document's modified flag that
    // the file is out of date. Saving settles the second and must leave the first, which is why
    // both are set here and checked apart.
    CPosEditDoc* document = NewOffline();
    ASSERT_NE(document, nullptr);
    document->GetTable()->Points[2].lSpeed = 4321;
    document->GetTable()->Points[2].bModified = 1;
    document->SetModifiedFlag(true);
    const QString path = Path("saved.PDC");
    ASSERT_TRUE(document->OnSaveDocument(path));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetTable()->Points[2].bModified, 1) << "a write of changed points still sends it";
    SPosTableData loaded = PosTableNewRecord();
    ASSERT_EQ(PosTableLoad(QFile::encodeName(path).constData(), 0, 1, &loaded), 0);
    EXPECT_EQ(loaded.Points[2].lSpeed, 4321);

    const struct {
        bool chinese;
        const char* text;
    } languages[] = {{false, "The file could not be saved."}, {true, "文件保存错误"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.text);
        // Hides the fixture's own pack for this pass of the loop and ends with it, so each case
        // sees its own language.
        LanguagePackScope pack(language.chinese);
        document->SetModifiedFlag(true);
        // The bytes of the file saved earlier. The failing save goes to another path, in a folder
        // that does not exist, and must leave this file as it was and the document marked as
        // changed.
        const QByteArray old = FileBytes(path);
        MessageBoxRecorder boxes;
        EXPECT_FALSE(document->OnSaveDocument(Path("no-such-folder/saved.PDC")));
        EXPECT_EQ(Texts(boxes), QStringList{QString::fromUtf8(language.text)});
        EXPECT_EQ(boxes.Boxes()[0].buttons, QMessageBox::Ok);
        EXPECT_TRUE(document->IsModified());
        EXPECT_EQ(FileBytes(path), old);
    }
}

TEST_F(PosEditDocTest, ClosingWritesAllPointsToTheWindowsDriveThenSaves) {
    CPosEditDoc* document = NewOffline();
    ASSERT_NE(document, nullptr);
    document->SetTitle(QStringLiteral("Position table 1"));
    // Changed directly, without setting the point's mark. A write of changed points would skip it;
    // finding 777 on the drive later shows that the close sends the whole table.
    document->GetTable()->Points[0].lPosition = 777;
    Sent();
    const QString path = Path("closed.pdc");
    AnswerFileDialogs({path});
    CloseAnswer answer{true, true, "c1"};
    auto closer = AnswerClose(answer);
    MessageBoxRecorder boxes;
    // Copied before the close, because the document and its table are gone when the saved file is
    // compared.
    const SPosTableData kept = *document->GetTable();
    EXPECT_TRUE(CloseWindow(document));
    EXPECT_TRUE(boxes.Boxes().empty());

    std::vector<std::string> expected = AllPointWrites();
    expected.push_back("P2.42=0");
    expected.push_back("P2.1=0");
    EXPECT_EQ(Sent(), expected) << "all points, though none was marked";
    SPosTableData onDrive = PosTableNewRecord();
    ASSERT_EQ(PosTableReadDrive(kStation, &onDrive), 0);
    EXPECT_EQ(onDrive.Points[0].lPosition, 777);

    ASSERT_EQ(fileRequests.size(), 1u);
    const platform::FileDialogRequest& request = fileRequests[0];
    EXPECT_EQ(request.kind, platform::FileDialogRequest::Save);
    // Of the title "Position table 1" the part before the first blank is offered as the file name.
    EXPECT_EQ(request.fileName, QStringLiteral("Position"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("PDC"));
    EXPECT_TRUE(request.filter.startsWith(docTemplate->GetDocString(CUieDocTemplate::filterName) +
                                          QStringLiteral("|*.PDC;*.pdc|")))
        << request.filter.toStdString();
    EXPECT_TRUE(request.filter.endsWith(platform::resString(14946u)));
    SPosTableData saved = PosTableNewRecord();
    ASSERT_EQ(PosTableLoad(QFile::encodeName(path).constData(), 0, 1, &saved), 0);
    ExpectSameTable(saved, kept);
}

// Another window makes another entry current after this one opened: the
// close writes to the drive this window shows, as its Write button does, and
// nothing reaches the other drive.
TEST_F(PosEditDocTest, ClosingWritesToTheWindowsDriveThoughAnotherWindowMadeAnotherEntryCurrent) {
    // Both windows start on station 3. The second window then switches to entry 3, which also
    // becomes the application's current entry, so a close that asked for the current entry instead
    // of the window's own would write to station 5.
    CPosEditDoc* shown = NewOffline();
    ASSERT_NE(shown, nullptr);
    auto* shownView = qobject_cast<CPosEditView*>(shown->GetViews().front());
    ASSERT_NE(shownView, nullptr);
    ASSERT_EQ(shownView->PosTableStation(), kStation);

    CPosEditDoc* other = NewOffline();
    ASSERT_NE(other, nullptr);
    auto* otherView = qobject_cast<CPosEditView*>(other->GetViews().front());
    ASSERT_NE(otherView, nullptr);
    otherView->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(otherView->window(), testsupport::kHungTestMs));
    // The item text is made of the entry number, the station in brackets and the name: entry 3,
    // station 5, "Other".
    ASSERT_NO_FATAL_FAILURE(testsupport::ChooseInComboBox(
        otherView->Sheet()->DriveCombo(), QStringLiteral("No. 3[  5] Other"), testsupport::Hand::Mouse));
    ASSERT_EQ(QueryTargetStation(0), kOtherEntry);
    // Lets the second window close without the close dialog, for which no handler is armed yet.
    other->SetModifiedFlag(false);
    ASSERT_TRUE(CloseWindow(other));

    EXPECT_EQ(shownView->PosTableStation(), kStation) << "the window still shows its own drive";
    shown->GetTable()->Points[0].lPosition = 777;
    shown->SetModifiedFlag(true);
    const std::uint64_t from = simulator->LastRequest();
    CloseAnswer answer{true, false, "c1"};
    auto closer = AnswerClose(answer);
    MessageBoxRecorder boxes;
    EXPECT_TRUE(CloseWindow(shown));
    EXPECT_TRUE(answer.shown);
    EXPECT_TRUE(boxes.Boxes().empty()) << Texts(boxes).join(" | ").toStdString();

    std::set<int> stations;
    // Collects the stations of all requests, reads included, so even a harmless question to the
    // other drive would be noticed.
    for (const auto& r : simulator->RequestLogSince(from))
        stations.insert(r.station);
    EXPECT_EQ(stations, std::set<int>{kStation});
    EXPECT_EQ(WritesTo(kStation), kPosTablePoints + 2) << "15 points, P2.42 and P2.1";
    EXPECT_EQ(WritesTo(kOtherStation), 0);
    SPosTableData onDrive = PosTableNewRecord();
    ASSERT_EQ(PosTableReadDrive(kStation, &onDrive), 0);
    EXPECT_EQ(onDrive.Points[0].lPosition, 777);
}

// The connection check's timer fires while the close writes the table: no
// check goes to the line until the write has ended, so none can cost the
// write a time-out between its requests.
TEST_F(PosEditDocTest, TheConnectionCheckStaysOffTheLineWhileTheCloseWrites) {
    // The write is held open long enough for a check to be attempted in the middle of it. The log
    // is then examined from the front: the first 17 requests, 15 points and two parameters, must
    // all belong to the write.
    CConnectionCheck& check = theApp.GetMainWnd()->ConnectionCheck();
    check.Settings().SetEnabled(1, false);
    CPosEditDoc* document = NewOffline();
    ASSERT_NE(document, nullptr);
    document->GetTable()->Points[0].lPosition = 777;
    document->SetModifiedFlag(true);
    // Replies come late, so the write is still under way when the check's
    // timer fires.
    simulator->SetExtraDelay(std::chrono::milliseconds(20));
    const std::uint64_t from = simulator->LastRequest();
    CloseAnswer answer{true, false, "c1"};
    auto closer = AnswerClose(answer);
    bool ticked = false;
    OnModal<CUieProgressDlg> tick([&](CUieProgressDlg&) {
        ticked = true;
        check.TickCheck();
    });
    EXPECT_TRUE(CloseWindow(document));
    simulator->SetExtraDelay(std::chrono::milliseconds(0));
    // Without this the test could pass although no check was ever attempted during the write.
    ASSERT_TRUE(ticked);
    // The check may run once the write has ended, so its worker is awaited before the log is read.
    // Its requests can follow the write's, which is why the log is cut to the write's length.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !check.WorkerRunning(); }, testsupport::kHungTestMs));
    std::vector<sim::LoggedRequest> log = simulator->RequestLogSince(from);
    ASSERT_GE(log.size(), std::size_t{kPosTablePoints + 2});
    log.resize(kPosTablePoints + 2);
    for (const sim::LoggedRequest& request : log)
        EXPECT_TRUE((request.command == drivecall::kServoAccess && request.access == 0x51) ||
                    request.paramGroup == 2)
            << "request " << request.sequence << " is not the write's";
    check.Settings().SetEnabled(0, false);
}

TEST_F(PosEditDocTest, AFailedWriteAtCloseKeepsTheDocumentAndSkipsTheSave) {
    // One document goes through all four cases, because each failed close has to leave it open.
    // The drive's faults add up from case to case.
    CPosEditDoc* document = NewOffline();
    ASSERT_NE(document, nullptr);
    AnswerFileDialogs({Path("never.PDC")});
    const struct {
        const char* what;
        std::function<void()> arrange;
        int code; // the text shown
    } cases[] = {
        {"write protected", [this] { simulator->ForceParam(kStation, 2, 74, 1); }, cindral::kWriteProtected},
        {"refused", [this] { simulator->RefuseServoArea(kStation, 7, 0x0004, 0x51); }, 0},
        {"silent", [this] { simulator->SetOffline(kStation, true); }, cindral::kNoReply},
        // The window's drive is silent while the list's current entry, in
        // another window since, names a drive that answers: the close still
        // writes where the window shows, and says that drive does not answer.
        {"silent while another entry is current",
         [this] {
             // Relies on the case before it, which took station 3 off the line. Station 5 would
             // answer, so a write sent there would succeed and the document would close.
             WriteConnectionTable({{1, kStation, "Axis"}, {kOtherEntry, kOtherStation, "Other"}},
                                  kOtherEntry);
             EXPECT_EQ(QueryTargetStation(0), kOtherEntry);
         },
         cindral::kNoReply},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        CloseAnswer answer{true, true, "c1"};
        auto closer = AnswerClose(answer);
        MessageBoxRecorder boxes;
        EXPECT_FALSE(CloseWindow(document));
        EXPECT_TRUE(answer.shown);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // Code 0 stands for a case whose exact text is not fixed here: it is only required that a
        // refusal is not reported as a drive that does not answer.
        if (c.code != 0)
            EXPECT_EQ(boxes.Boxes()[0].text, ErrorCodeText(c.code));
        else
            EXPECT_NE(boxes.Boxes()[0].text, ErrorCodeText(cindral::kNoReply)) << "the refusal's own text";
        EXPECT_TRUE(document->IsModified());
    }
    EXPECT_TRUE(fileRequests.empty()) << "no Save dialog after a failed write";
    EXPECT_FALSE(QFile::exists(Path("never.PDC")));
    // The whole log is searched, so the other drive must have received no write in any of the four
    // cases.
    EXPECT_EQ(WritesTo(kOtherStation), 0);
}

TEST_F(PosEditDocTest, ClosingWithCancelNeitherOptionOrACancelledSaveDialog) {
    const struct {
        const char* what;
        CloseAnswer answer;
        bool fileDialogAnswered;
        bool closes;
    } cases[] = {
        {"Cancel", {false, true, "c2"}, true, false},
        {"Save dialog cancelled", {false, true, "c1"}, false, false},
        {"neither option", {false, false, "c1"}, true, true},
    };
    // Taken by value because the handler writes what it saw into `c.answer`, and the table of
    // cases is const.
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        CPosEditDoc* document = NewOffline();
        ASSERT_NE(document, nullptr);
        fileRequests.clear();
        const QString path = Path("neither.PDC");
        // A path is queued even where no Save dialog is expected. If one opened all the same, the
        // file would be written and the check for its absence would fail.
        AnswerFileDialogs(c.fileDialogAnswered ? std::vector<QString>{path} : std::vector<QString>{});
        auto closer = AnswerClose(c.answer);
        MessageBoxRecorder boxes;
        EXPECT_EQ(CloseWindow(document), c.closes);
        EXPECT_TRUE(c.answer.shown);
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(Sent().empty());
        docTemplate->CloseAllDocuments();
    }
}

// The counterpart of the new table's name: a document opened from a file offers that file's full
// name, suffix included. An empty answer list cancels the Save dialog, which keeps the document
// open.
TEST_F(PosEditDocTest, TheSaveDialogAtCloseOffersTheFilesOwnName) {
    SPosTableData saved = DistinctPosTable();
    const QString path = Path("mine.PDC");
    ASSERT_EQ(PosTableSave(QFile::encodeName(path).constData(), &saved), 0);
    auto* document = qobject_cast<CPosEditDoc*>(theApp.OpenDocumentFile(path));
    ASSERT_NE(document, nullptr);
    document->SetModifiedFlag(true);
    AnswerFileDialogs({});
    CloseAnswer answer{false, true, "c1"};
    auto closer = AnswerClose(answer);
    EXPECT_FALSE(CloseWindow(document));
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].fileName, QStringLiteral("mine.PDC"));
}

TEST_F(PosEditDocTest, AValueStillBeingTypedIsAppliedBeforeSaveAndClose) {
    CPosEditDoc* document = NewOffline();
    ASSERT_NE(document, nullptr);
    const QString path = Path("typed.PDC");
    // Saved first, so that the document counts as unchanged. The close dialog can then come up
    // only if the pending value is applied before the close asks whether anything changed.
    ASSERT_TRUE(document->OnSaveDocument(path));
    ASSERT_FALSE(document->IsModified());
    // The view's hook: the typed value reaches the table and marks the
    // document, as the editor's focus loss would.
    int applied = 0;
    // The hook may be called more than once on the way through close and save, so it changes the
    // table just when the value differs; `applied` is accordingly checked for at least one call.
    // Returning true lets the close go on.
    document->SetPendingEditApply([&] {
        ++applied;
        if (PosTableGetField(6, 3, document->GetTable()) != 606) {
            PosTableSetField(6, 3, 606, document->GetTable());
            document->SetModifiedFlag(true);
        }
        return true;
    });
    AnswerFileDialogs({path});
    CloseAnswer answer{false, true, "c1"};
    auto closer = AnswerClose(answer);
    EXPECT_TRUE(CloseWindow(document));
    EXPECT_TRUE(answer.shown) << "the typed value made the table changed";
    EXPECT_GE(applied, 1);
    SPosTableData loaded = PosTableNewRecord();
    ASSERT_EQ(PosTableLoad(QFile::encodeName(path).constData(), 0, 1, &loaded), 0);
    EXPECT_EQ(loaded.Points[6].lPosition, 606);
}
