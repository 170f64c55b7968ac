// The trace document in the program: a capture saved through File Save As
// and opened again through File Open, exported as CSV, refused files, and
// what only the trace asks before a save or a close (what every kind does
// alike is tests/app/DocumentSaveFlowTest.cpp). Every command comes from the
// File menu, every dialog is answered as a person answers it.
#include "RtmDoc.h"
#include "CommandIds.h"
#include "EnglishPack.h"
#include "FileDialog.h"
#include "LanguagePack.h"
#include "PlotCtrl.h"
#include "ProgramFixture.h"
#include "RecentFiles.h"
#include "RtmDocTemplate.h"
#include "RtmView.h"
#include "RtmWindowFixture.h"
#include "ScopeStyleSettings.h"
#include "ShownTraceQuestion.h"
#include "SimulatedLine.h"
#include "SodFile.h"
#include "TestEnvironment.h"
#include "TraceConfig.h"
#include "TraceConfigFile.h"
#include "TraceSession.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using testsupport::MessageBoxRecorder;

namespace {

// Drives the trace window through File menu commands and checks what reaches the disk, the live
// buffers and the plot. The fixture starts the program and opens one trace window; Capture then
// fills that window's session in place of a drive, and SaveAs, FileOpen and CloseWindow run the
// commands with answers queued beforehand. Tests compare a copy of the samples taken before a step
// with the buffers after it. The view and document pointers are shared by the helpers, so a test
// that closes the window must open another through OpenShown before it uses them again.
constexpr int kSamples = 300;

// What a capture left in the live buffers, to compare after a load.
struct LiveSamples {
    // The defaulted comparison covers lengths as well as values, so a load that drops or adds
    // samples is unequal even where the rest matches.
    std::vector<std::int32_t> analog1, analog2, digitalWord;
    std::vector<std::int16_t> bank;
    std::vector<std::uint8_t> bit0;
    bool operator==(const LiveSamples&) const = default;
};

// Holds one running program with one trace window per test. Helpers that assert return void, and a
// fatal failure leaves only the helper, so callers wrap them in ASSERT_NO_FATAL_FAILURE to stop
// the test too.
class RtmDocTest : public ProgramFixture {
protected:
    // The settings files are written before the program starts and the trace window is opened
    // last, so both find the folder complete. The session the tests work on belongs to the
    // document of that window.
    void SetUp() override {
        dataFolder = folder.FilePath("data");
        QDir().mkpath(QString::fromStdString(dataFolder));
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n"
                                          "[ServoType]\nNumOfServo=1\n[INIFILE]\nIniFile0_ENG=T0.ini\n"
                                          "[Oscilloscope]\nScopeEnableNum=1\n"
                                          "[DataFolder]\nPath=" +
                                              dataFolder + "\n");
        WriteTraceTypeFile(folder);
        STraceConfig config = TwoAnalogOneDigitalConfig();
        config.TimeDivIndex = 4;  // 2000 ms
        config.SamplingIndex = 3; // 10 ms
        WriteTraceConfig(folder, config);
        ASSERT_NO_FATAL_FAILURE(testsupport::UseBuiltInDriveLine());
        ASSERT_NO_FATAL_FAILURE(StartProgram(MakeRtmDocTemplate()));
        frame->show();
        // Each request is kept for the tests to inspect and takes one queued answer. With no
        // answer left the dialog returns an empty name, which counts as cancelled, so an
        // unexpected dialog cannot block the run.
        platform::setFileDialogAnswerer([this](const platform::FileDialogRequest& request) {
            fileRequests.push_back(request);
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        });
        ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::RealTimeTrace));
        view = qobject_cast<CRtmView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        doc = &view->Document();
    }
    void TearDown() override {
        // The answerer holds this fixture's address, so it must be gone before the fixture is.
        platform::setFileDialogAnswerer({});
        // Nothing asks at the end: the test's capture counts as kept.
        if (CRtmView* shown = frame != nullptr ? ShownTraceView(*frame) : nullptr) {
            // A running state would refuse the close and an unsaved capture would raise a
            // question; both are reset whatever the test left behind. The frame is null when the
            // setup stopped early, and then there is nothing to reset.
            shown->Document().Session().state = kTraceIdle;
            shown->Document().SetUnsaved(false);
        }
        // Created before the base teardown so that a box raised while the program closes is
        // recorded, and fails the test.
        MessageBoxRecorder boxes;
        ProgramFixture::TearDown();
        EXPECT_TRUE(boxes.Boxes().empty());
    }

    // A real-time capture of the configured channels as the capture leaves
    // it, its values shifted by `base`, unsaved.
    void Capture(int base) {
        // Room for 12800 four-byte samples (51200 / 4), far more than the 300 written.
        const int bytes = 51200;
        // A second capture in the same test reuses the buffers, so it overwrites the samples of
        // the first. A test that needs the earlier ones copies them with Live before capturing
        // again.
        if (Session().area.Data[0] == nullptr) {
            ASSERT_EQ(GetTraceDataArea(1, &Session().area, bytes), 1);
        }
        ASSERT_EQ(GetBnkStsArea(bytes), 1);
        // Fetched after the bank area has been allocated, as the loop below writes through this
        // pointer.
        Session().bankBuffCache = getBankBuff();
        // With base 1000, sample 5 is 1005 on the first channel, -2005 on the second and 1 in the
        // digital word (1025 & 0xFF). Different bases give different samples, which lets a test
        // tell two captures apart.
        for (int i = 0; i < kSamples; ++i) {
            Session().area.Data[0][i] = base + i;
            Session().area.Data[1][i] = -(base * 2 + i);
            Session().area.Data[3][i] = (i * 5 + base) & 0xFF;
            // One marked gap, at sample 7, so that the bank data is not uniform and a save that
            // loses or keeps it can be noticed.
            Session().bankBuffCache[i] = i == 7 ? 1 : 0;
        }
        std::strncpy(Session().area.Name, "R1", sizeof Session().area.Name);
        Session().area.Capacity = bytes / 4;
        Session().area.Count = kSamples;
        Session().area.Start = 0;
        // Index of the last sample written, 299, not the next free place.
        Session().area.Write = kSamples - 1;
        Session().area.State = WAVETAP_AREA_STOPPED;
        // Splits the digital words into the separate bit buffers, so it has to follow the loop
        // that fills Data[3] and the line that sets Count.
        ASSERT_EQ(TrgDigitalMemSeparation(&Session().area, 4, &Session().digitalLow, &Session().digitalHigh),
                  1);
        // Starts from an empty header, so no field of an earlier capture or loaded file survives
        // into this one.
        Session().header = SSodHeader{};
        Session().header.FormatWord = kSodFormatWord;
        Session().header.CaptureKind = kSodRealTime;
        Session().header.PlotFlag = 1;
        Session().header.SamplingPeriodMs = 10;
        // The window spans 2000 ms, or 200 samples at 10 ms, while the capture holds 300. The rest
        // is what gives the time bar somewhere to scroll and makes a window-only save smaller than
        // the whole.
        Session().header.TimeSpanMs = 2000;
        Session().header.TimeDivMs = 200;
        Session().header.SampleCount = kSamples;
        Session().header.Scale.fill(1.0f);
        // A copy taken now: a test that wants a changed configuration in the header must change it
        // before calling Capture.
        Session().header.TraceConfig = Session().config;
        doc->SetUnsaved(true);
    }
    // Copies the samples out, so the result stays valid after the buffers are refilled or the
    // window is closed. Without a first channel buffer it is empty.
    LiveSamples Live() const {
        LiveSamples live;
        const int count = Session().area.Data[0] ? Session().area.Count : 0;
        for (int i = 0; i < count; ++i) {
            live.analog1.push_back(Session().area.Data[0][i]);
            live.analog2.push_back(Session().area.Data[1][i]);
            live.digitalWord.push_back(Session().area.Data[3][i]);
            // A missing buffer yields -1 here and 2 for the bit below, values Capture never
            // produces, so a lost buffer cannot pass for one full of zeros.
            live.bank.push_back(Session().bankBuffCache ? Session().bankBuffCache[i] : -1);
            live.bit0.push_back(Session().digitalLow.Bits[0] ? Session().digitalLow.Bits[0][i] : 2);
        }
        return live;
    }
    QString File(const char* name) const { return QString::fromStdString(folder.FilePath(name)); }
    static std::string Bytes(const QString& file) { return testsupport::ReadFile(file.toStdString()); }
    static bool Told(const MessageBoxRecorder& boxes, unsigned id) {
        return std::any_of(boxes.Boxes().begin(), boxes.Boxes().end(),
                           [id](const auto& box) { return box.text.startsWith(platform::resString(id)); });
    }
    // A loaded trace is shown: the window asks once whether the settings may
    // still change (answered OK), and nothing else is said.
    static bool AskedOnlyWhetherSettingsMayChange(const MessageBoxRecorder& boxes) {
        return boxes.Boxes().size() == 1 && boxes.Boxes()[0].text == platform::resString(10834u);
    }
    void SaveAs(const QString& path) {
        // Replaces what is left of earlier answers, and must come before the command, as the
        // dialog may be asked for while the command runs.
        fileAnswers = {path};
        ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileSaveAs));
        // Lets work the command has posted finish, so the caller checks the outcome and not a
        // halfway state.
        testsupport::LetPostedWorkRun();
    }
    void FileOpen(const QString& path) {
        fileAnswers = {path};
        ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileOpen));
        testsupport::LetPostedWorkRun();
    }
    // File Close on the trace window, waited for until the window has gone.
    void CloseWindow() {
        // Becomes null by itself when the view is destroyed, whereas the fixture's own view and
        // doc keep their old addresses and must not be used until OpenShown sets them again.
        const QPointer<CRtmView> closing(view);
        ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileClose));
        ASSERT_TRUE(QTest::qWaitFor([&closing] { return closing.isNull(); }, testsupport::kHungTestMs));
    }
    // File Open of a trace file, the settings question answered OK; the
    // window that shows it becomes the test's.
    void OpenShown(const QString& path) {
        MessageBoxRecorder boxes;
        ASSERT_NO_FATAL_FAILURE(FileOpen(path));
        EXPECT_TRUE(AskedOnlyWhetherSettingsMayChange(boxes));
        // Looked up again because the open may have made a new window with a new document.
        view = ShownTraceView(*frame);
        ASSERT_NE(view, nullptr);
        doc = &view->Document();
    }
    bool WindowOpen() const {
        // Comparing the pointer also catches a window that was closed and replaced by another,
        // which the count alone would miss.
        return frame->MdiArea()->subWindowList().size() == 1 && ShownTraceView(*frame) == view;
    }
    STraceSession& Session() const { return doc->Session(); }

    testsupport::EnglishPack pack;
    std::string dataFolder;
    CRtmView* view = nullptr;
    CRtmDoc* doc = nullptr;
    // Collects over the whole test and is not cleared by the helpers, so a size check counts every
    // file dialog since the setup.
    std::vector<platform::FileDialogRequest> fileRequests;
    QStringList fileAnswers;
};

TEST_F(RtmDocTest, SaveAsWritesATraceFileThatFileOpenShowsWithTheSameSamples) {
    ASSERT_NO_FATAL_FAILURE(Capture(1000));
    // Samples and configuration are copied here because the session they come from goes away when
    // the window is closed below.
    const LiveSamples captured = Live();
    const STraceConfig config = Session().config;
    const QString path = File("run.SOD");
    // Read before the save, which gives the document a new name.
    const QString title = doc->GetTitle();
    {
        MessageBoxRecorder boxes;
        ASSERT_NO_FATAL_FAILURE(SaveAs(path));
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    ASSERT_EQ(fileRequests.size(), 1u);
    // The data folder and the document's title are proposed.
    EXPECT_EQ(fileRequests[0].folder, QString::fromStdString(dataFolder));
    EXPECT_EQ(fileRequests[0].fileName, title);
    EXPECT_EQ(doc->GetPathName(), path);
    // The modified flag and the unsaved mark are separate; the save has to clear both.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->IsUnsaved());
    ASSERT_TRUE(QFile::exists(path));

    // Closed without a question, as it is saved, then opened again.
    {
        MessageBoxRecorder boxes;
        ASSERT_NO_FATAL_FAILURE(CloseWindow());
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    ASSERT_NO_FATAL_FAILURE(OpenShown(path));
    EXPECT_EQ(view->GetDocument()->GetPathName(), path);
    EXPECT_TRUE(Live() == captured);
    EXPECT_EQ(Session().header.SampleCount, kSamples);
    EXPECT_EQ(Session().config.AnalogCount, config.AnalogCount);
    EXPECT_EQ(Session().config.DigitalCount, config.DigitalCount);
    // The loaded settings must also reach the edited copy of the configuration, not just the one
    // in use.
    EXPECT_EQ(Session().edit.TimeDivIndex, config.TimeDivIndex);
    EXPECT_FALSE(doc->IsUnsaved());
    SWaveInfForPrint print{};
    ASSERT_EQ(getWaveInfForPrint(1, &print), 1);
    EXPECT_STREQ(print.FileName, "run.SOD");
    EXPECT_STREQ(print.GraphText1, "2000[ms]");
    // Only the shape of the time text is checked, as its value differs from run to run.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(QString::fromLatin1(print.TimeStamp))
                    .hasMatch())
        << print.TimeStamp;
}

// A saved trace is drawn alike whether File Open makes the window or finds
// the one Real-Time Trace made: its curves in the configured colours, its
// names and scales, its time texts and the configured background.
TEST_F(RtmDocTest, AnOpenedTraceFileIsDrawnInTheWindowTheOpenMakesAsInTheOpenWindow) {
    constexpr platform::COLORREF kBackground = platform::makeColorRef(0x20, 0x40, 0x60);
    // Stored before either window under test exists: the loop first closes the one from the setup.
    ASSERT_TRUE(WriteScopeBackColor(kBackground));
    // Three bands one under the other, each curve inside its own.
    Session().config.Offset = {20, 203, 396, 0, 0, 0, 0, 0};
    // Follows the change of the offsets because Capture copies the configuration into the header.
    ASSERT_NO_FATAL_FAILURE(Capture(0));
    const QString path = File("shown.SOD");
    ASSERT_NO_FATAL_FAILURE(SaveAs(path));
    const QColor curve1 = platform::toQColor(ReadScopeStyles()[0].color);
    const QColor curve2 = platform::toQColor(ReadScopeStyles()[1].color);

    // The first pass closes the setup's window and lets the open make one. The second closes that
    // one and has Real-Time Trace make an empty window for the open to find.
    for (const bool openMakesTheWindow : {true, false}) {
        SCOPED_TRACE(openMakesTheWindow ? "the open makes the window" : "Real-Time Trace made the window");
        ASSERT_NO_FATAL_FAILURE(CloseWindow());
        if (!openMakesTheWindow) {
            ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::RealTimeTrace));
        }
        ASSERT_NO_FATAL_FAILURE(OpenShown(path));
        CUiePlotCtrl& plot = view->Plot();
        EXPECT_EQ(plot.GetBackColor(), static_cast<int>(kBackground));
        EXPECT_EQ(plot.GetTraceName(1), QStringLiteral("Torque"));
        EXPECT_EQ(plot.GetTraceName(2), QStringLiteral("Speed"));
        EXPECT_EQ(plot.GetScaleMax(1), 300.0f);
        EXPECT_EQ(plot.GetScaleMin(2), -3000.0f);
        // The same address, not just equal values: the plot reads the session's buffer directly.
        EXPECT_EQ(plot.GetAnalogData(1), Session().area.Data[0]);
        EXPECT_EQ(view->Form()->findChild<QLabel*>(QStringLiteral("c13090"))->text(),
                  QStringLiteral("Torque"));
        EXPECT_EQ(view->Form()->findChild<QLabel*>(QStringLiteral("c2648"))->text(),
                  QStringLiteral("0 ms - 2000 ms"));

        const QImage picture = plot.grab().toImage();
        const QColor background = platform::toQColor(kBackground);
        int backgroundPixels = 0;
        bool curve1Drawn = false;
        bool curve2Drawn = false;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = plot.DataAreaLeft(); x < picture.width(); ++x) {
                // Colours must match exactly, and a single matching pixel is enough to count a
                // curve as drawn.
                const QColor pixel = picture.pixelColor(x, y);
                backgroundPixels += pixel == background ? 1 : 0;
                curve1Drawn = curve1Drawn || pixel == curve1;
                curve2Drawn = curve2Drawn || pixel == curve2;
            }
        // More than half of the area right of the scale must be background. For a picture 400 high
        // with 500 columns there, that is over 100000 of 200000 pixels.
        EXPECT_GT(backgroundPixels, picture.height() * (picture.width() - plot.DataAreaLeft()) / 2);
        EXPECT_TRUE(curve1Drawn);
        EXPECT_TRUE(curve2Drawn);
    }
}

TEST_F(RtmDocTest, ATraceFileReopensAtTheWindowItWasSavedWith) {
    ASSERT_NO_FATAL_FAILURE(Capture(1000));
    // Shows the capture in the window, so that the time bar has a range to move over before the
    // key is pressed.
    ASSERT_TRUE(testsupport::UpdateShownTraceAllowingSettings(*doc));
    ASSERT_TRUE(testsupport::BringToFront(*frame));
    auto* timeBar = view->Form()->findChild<QScrollBar*>(QStringLiteral("c11446"));
    timeBar->setFocus();
    // Focus arrives asynchronously and needs the window in front; a key sent earlier might not
    // reach the bar as a person's would.
    ASSERT_TRUE(QTest::qWaitFor([timeBar] { return timeBar->hasFocus(); }, testsupport::kHungTestMs));
    QTest::keyClick(timeBar, Qt::Key_End);
    const QString shown = view->Form()->findChild<QLabel*>(QStringLiteral("c2648"))->text();
    const int startMs = view->Plot().GetScrollTime();
    // At 0 the check after the reopening would also pass if the position had never been stored.
    ASSERT_GT(startMs, 0);
    const QString path = File("window.SOD");
    ASSERT_NO_FATAL_FAILURE(SaveAs(path));
    ASSERT_NO_FATAL_FAILURE(CloseWindow());
    ASSERT_NO_FATAL_FAILURE(OpenShown(path));
    EXPECT_EQ(view->Plot().GetScrollTime(), startMs);
    EXPECT_EQ(view->Form()->findChild<QLabel*>(QStringLiteral("c2648"))->text(), shown);
    // The bar counts samples and the plot milliseconds: a start of 1000 ms is bar position 100.
    EXPECT_EQ(view->Form()->findChild<QScrollBar*>(QStringLiteral("c11446"))->value(), startMs / 10);
}

TEST_F(RtmDocTest, ANameOfAnotherKindIsToldAndStillGetsATraceFile) {
    ASSERT_NO_FATAL_FAILURE(Capture(1000));
    const QString path = File("run.trace");
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(SaveAs(path));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14135));
    // Read back with the file reader itself, which shows that the content is a trace file in spite
    // of its extension.
    SSodCapture read;
    EXPECT_TRUE(ReadSodFile(path.toStdString(), kSamples, read).ok());
    EXPECT_EQ(read.channel[0][5], 1005);
    EXPECT_FALSE(doc->IsUnsaved());
}

TEST_F(RtmDocTest, ATriggeredCaptureIsSavedWithoutTheGapsOfAnEarlierRealTimeCapture) {
    ASSERT_NO_FATAL_FAILURE(Capture(1000));
    ASSERT_EQ(Session().bankBuffCache[7], 1) << "the real-time capture's gap is still in the bank buffer";
    // Only the kind changes. The bank buffer keeps its mark at sample 7, as it would after an
    // earlier real-time capture, and the save must not write it.
    Session().header.CaptureKind = kSodTriggered;
    const QString path = File("triggered.SOD");
    ASSERT_NO_FATAL_FAILURE(SaveAs(path));
    SSodCapture read;
    ASSERT_TRUE(ReadSodFile(path.toStdString(), kSamples, read).ok());
    // All 300 bank entries are 0, including entry 7, while the sample at that place is still saved
    // with its value, 1007.
    EXPECT_EQ(std::count(read.bank.begin(), read.bank.end(), 0), kSamples);
    EXPECT_EQ(read.channel[0][7], 1007);
}

TEST_F(RtmDocTest, FileOpenLoadsAnotherTraceFileIntoTheOneWindowAndUpdatesItOnce) {
    ASSERT_NO_FATAL_FAILURE(Capture(1000));
    const LiveSamples first = Live();
    ASSERT_NO_FATAL_FAILURE(SaveAs(File("first.SOD")));
    ASSERT_NO_FATAL_FAILURE(Capture(5000));
    const LiveSamples second = Live();
    // Without a difference between the captures, finding the first again after the load would
    // prove nothing.
    ASSERT_FALSE(first == second);
    ASSERT_NO_FATAL_FAILURE(SaveAs(File("second.SOD")));

    std::vector<long> updates;
    // Connected after both saves, so only updates sent from the open onwards are collected.
    QObject::connect(doc, &CUieDocument::viewsUpdate,
                     [&updates](CUieView*, long hint, QObject*) { updates.push_back(hint); });
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(FileOpen(File("first.SOD")));
    EXPECT_TRUE(AskedOnlyWhetherSettingsMayChange(boxes));
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(doc->GetPathName(), File("first.SOD"));
    EXPECT_TRUE(Live() == first);
    // One entry with hint 0: a second update, or one with another hint, fails the comparison.
    EXPECT_EQ(updates, std::vector<long>{0});
    EXPECT_EQ(view->Plot().GetAnalogData(1), Session().area.Data[0]) << "the view shows the loaded samples";
}

TEST_F(RtmDocTest, TheCsvAnswerWritesCsvWhateverTheCaseOfItsName) {
    for (const char* name : {"export.csv", "export.Csv"}) {
        SCOPED_TRACE(name);
        // Captured anew for each name, so each pass starts from an unsaved document.
        ASSERT_NO_FATAL_FAILURE(Capture(1000));
        const QString path = File(name);
        MessageBoxRecorder boxes;
        boxes.QueueAnswer(QMessageBox::Ok); // the CSV question
        ASSERT_NO_FATAL_FAILURE(SaveAs(path));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14941));
        const std::string csv = Bytes(path);
        // The three bytes are the UTF-8 byte order mark.
        EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_NE(csv.find("1000"), std::string::npos);
        // Every sample has its row.
        EXPECT_GE(std::count(csv.begin(), csv.end(), '\n'), kSamples);
        // An export is not a trace file: the capture still counts as unsaved.
        EXPECT_TRUE(doc->IsUnsaved());
    }
    // So the close still asks.
    MessageBoxRecorder boxes;
    // Cancel must leave the window open, which is checked last.
    boxes.QueueAnswer(QMessageBox::Cancel);
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileClose));
    testsupport::LetPostedWorkRun();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("Save the changes")));
    EXPECT_TRUE(WindowOpen());
}

// Save As offers CSV beside the trace type; an export is no document file:
// it stays off the recent-file list and the document keeps its own name.
TEST_F(RtmDocTest, SaveAsOffersCsvAndAnExportIsNoRecentFile) {
    ASSERT_NO_FATAL_FAILURE(Capture(1000));
    const QString csv = File("offered.csv");
    MessageBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::Ok); // the CSV question
    ASSERT_NO_FATAL_FAILURE(SaveAs(csv));
    ASSERT_EQ(fileRequests.size(), 1u);
    // The Qt form of the filter separates its types with two semicolons; the trace type has to
    // come first and CSV second.
    const QStringList types = platform::qtFileFilter(fileRequests[0].filter).split(QStringLiteral(";;"));
    ASSERT_GE(types.size(), 2);
    EXPECT_TRUE(types[0].contains(QStringLiteral("*.SOD"))) << types[0].toStdString();
    EXPECT_TRUE(types[1].contains(QStringLiteral("*.CSV"))) << types[1].toStdString();
    EXPECT_TRUE(QFile::exists(csv));
    EXPECT_FALSE(platform::RecentFiles::List().contains(csv));
    EXPECT_NE(doc->GetPathName(), csv);
}

TEST_F(RtmDocTest, AHostileFileLeavesTheOpenCaptureAndIsNamed) {
    ASSERT_NO_FATAL_FAILURE(Capture(1000));
    ASSERT_NO_FATAL_FAILURE(SaveAs(File("good.SOD")));
    const std::string good = Bytes(File("good.SOD"));
    // Differs from the samples in good.SOD, so a damaged copy of that file that was loaded even in
    // part would show in the comparison.
    ASSERT_NO_FATAL_FAILURE(Capture(3000));
    // Keeps the question about unsaved changes away, so the one box expected per file is the
    // refusal.
    doc->SetUnsaved(false);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A file cut by 7 bytes, one with a byte too many and one of a foreign format. The first two
    // begin like a valid trace, so a correct start must not be enough to have them accepted.
    for (const Case& c : {Case{"short.SOD", good.substr(0, good.size() - 7)}, Case{"long.SOD", good + "x"},
                          Case{"other.SOD", std::string("PK\x03\x04 not a trace")}}) {
        SCOPED_TRACE(c.name);
        folder.WriteFile(c.name, c.bytes);
        const LiveSamples before = Live();
        // The address is kept as well as the samples: a refused file must not even replace the
        // buffer with an equal one.
        int32_t* const buffer = Session().area.Data[0];
        const STraceConfig configBefore = Session().config;
        MessageBoxRecorder boxes;
        ASSERT_NO_FATAL_FAILURE(FileOpen(File(c.name)));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(QString::fromLatin1(c.name)))
            << boxes.Boxes()[0].text.toStdString();
        EXPECT_TRUE(WindowOpen());
        EXPECT_EQ(Session().area.Data[0], buffer);
        EXPECT_TRUE(Live() == before);
        EXPECT_EQ(Session().header.SampleCount, kSamples);
        // The configurations are compared in their encoded form, which covers what would be
        // written to a file.
        EXPECT_EQ(EncodeTraceConfig(Session().config), EncodeTraceConfig(configBefore));
        EXPECT_EQ(doc->GetPathName(), File("good.SOD"));
    }
}

TEST_F(RtmDocTest, WhileCapturingTheWindowNeitherClosesNorSaves) {
    ASSERT_NO_FATAL_FAILURE(Capture(1000));
    // Set after Capture, so there are samples to lose and the running state alone decides the
    // refusals. The teardown sets it back to idle.
    Session().state = kTraceRunning;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileClose));
    testsupport::LetPostedWorkRun();
    // Closes through the window frame instead of the menu; both ways must give the same message.
    view->Frame()->close();
    testsupport::LetPostedWorkRun();
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileSave));
    testsupport::LetPostedWorkRun();
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14136));
    EXPECT_EQ(boxes.Boxes()[1].text, platform::resString(14136));
    EXPECT_EQ(boxes.Boxes()[2].text, platform::resString(14139));
    EXPECT_TRUE(WindowOpen());
    // The save is refused before any file name is asked for.
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_TRUE(doc->IsUnsaved());
}

TEST_F(RtmDocTest, CancellingTheWindowOnlyQuestionKeepsTheFileAndTheMark) {
    ASSERT_NO_FATAL_FAILURE(Capture(1000));
    ASSERT_NO_FATAL_FAILURE(SaveAs(File("kept.SOD")));
    const std::string kept = Bytes(File("kept.SOD"));
    // Other samples than those in the file, so a write in spite of the cancel would change its
    // bytes.
    ASSERT_NO_FATAL_FAILURE(Capture(2000));
    Session().config.SaveWindowOnly = 1;
    doc->SetModifiedFlag(true);
    MessageBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::Cancel);
    // The document already has a path from the Save As, so File Save is to write to that file.
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileSave));
    testsupport::LetPostedWorkRun();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14880));
    EXPECT_EQ(Bytes(File("kept.SOD")), kept);
    EXPECT_EQ(doc->GetPathName(), File("kept.SOD"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->IsUnsaved());

    // OK stores the shown window: 2000 ms at 10 ms from the start.
    boxes.QueueAnswer(QMessageBox::Ok);
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileSave));
    testsupport::LetPostedWorkRun();
    EXPECT_FALSE(doc->IsUnsaved());
    EXPECT_NE(Bytes(File("kept.SOD")), kept);
    // The window holds about 200 of the 300 samples; storing just those must not shorten the
    // capture in memory.
    EXPECT_EQ(Session().header.SampleCount, kSamples) << "the document still holds the whole capture";
}

} // namespace
