// Captures in the trace window against a simulated drive on a pseudo-terminal:
// the start/stop button starts and stops a real-time capture and a triggered
// one as a person does, and each refused start shows its message with nothing
// sent to the drive that should not be.
#include "RtmCapture.h"
#include "CaptureSourceInfo.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "ConnectionTable.h"
#include "EnglishPack.h"
#include "FileDialog.h"
#include "PlotCtrl.h"
#include "ProgramFixture.h"
#include "ProgramFolder.h"
#include "RtmDocTemplate.h"
#include "RtmView.h"
#include "SodFile.h"
#include "TestEnvironment.h"
#include "TimeSpan.h"
#include "TraceConfig.h"
#include "TraceConfigFile.h"
#include "TraceParamFields.h"
#include "TraceSession.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int kStation = 1;
constexpr int kSilentStation = 3;        // no drive on the line
constexpr std::uint8_t kSineSource = 32; // the drive's test sine, amplitude 10000
constexpr std::uint8_t kSamplingCode1Ms = 3;

class RtmCaptureTest : public ProgramFixture {
public:
    // The session of the trace window's document.
    STraceSession& Session() const { return view->Document().Session(); }

protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testsupport::StartSimulatedLine({{kStation, "QS700"}}, simulator));
        // Entry 1 the drive, entry 2 the broadcast station; entry 3 is not in
        // use; entry 4 names a station where no drive answers.
        ASSERT_NO_FATAL_FAILURE(
            WriteConnectionTable({{1, kStation, "Axis"}, {2, 256, "All"}, {4, kSilentStation, "Silent"}}, 1));
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n"
                                          "[ServoType]\nNumOfServo=1\n[INIFILE]\nIniFile0_ENG=T0.ini\n"
                                          "[Oscilloscope]\nScopeEnableNum=1\n");
        folder.WriteFile("T0.ini", "[Scope_Source_Type]\nAnalog_NumofData=2\n"
                                   "Analog_SrcIndex1=32\nAnalog_Name1=Sine\nAnalog_UnitNo1=3\n"
                                   "Analog_MaxCommData1=10000\nAnalog_Sign1=1\n"
                                   "Analog_MaxValue1=10000\nAnalog_MinValue1=-10000\n"
                                   "Analog_SrcIndex2=33\nAnalog_Name2=Saw\nAnalog_UnitNo2=3\n"
                                   "Analog_MaxCommData2=10000\nAnalog_Sign2=1\n"
                                   "Analog_MaxValue2=10000\nAnalog_MinValue2=-10000\n");
        STraceConfig config;
        config.AnalogCount = 1;
        config.ChannelKind[0] = kChannelAnalog;
        config.TriggerOn[0] = 1;
        config.TriggerEdge[0] = 1;
        config.TimeDivIndex = 4;
        config.ConnectionNo.fill(1);
        const TraceConfigBytes bytes = EncodeTraceConfig(config);
        folder.WriteFile(kTraceConfigFileName, std::string(bytes.begin(), bytes.end()));
        ASSERT_NO_FATAL_FAILURE(StartProgram(MakeRtmDocTemplate()));
        frame->show();
        ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::RealTimeTrace));
        view = qobject_cast<CRtmView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        // Every millisecond, the sine on channel 1, so captures fill quickly.
        wavetap::SetField(Session().param, wavetap::trace_field::smpltsel, kSamplingCode1Ms);
        wavetap::SetField(Session().param, wavetap::trace_field::chsel(1), kSineSource);
        Session().config.SamplingIndex = 0;
        start = Control<QPushButton>(view->Form(), "c13088");
        status = Control<QLabel>(view->Form(), "c13089");
    }
    void TearDown() override {
        testsupport::MessageBoxRecorder boxes;
        ProgramFixture::TearDown();
        EXPECT_TRUE(boxes.Boxes().empty());
    }

    void Click() {
        ASSERT_TRUE(start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
    }
    static bool WaitUntil(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, testsupport::kHungTestMs);
    }
    // Waits for what the trace library does on its own thread while the GUI
    // thread runs no event, so the window neither polls nor draws meanwhile.
    static bool WaitWithTheWindowHeld(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHungTest;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    std::size_t CommandsCarriedOut() const { return simulator->CommandLogOf(kStation).size(); }
    // Saves a trace file of ten zero samples whose settings are the live
    // ones as `arrange` changes them, and opens it with File > Open; the
    // texts of the boxes the opening showed go into `told` when given.
    void OpenTraceFile(const std::string& name, const std::function<void(STraceConfig&)>& arrange,
                       std::vector<QString>* told = nullptr) {
        constexpr int kSamples = 10;
        SSodHeader header;
        header.FormatWord = kSodFormatWord;
        header.CaptureKind = kSodRealTime;
        header.PlotFlag = 1;
        header.SamplingPeriodMs = 10;
        header.TimeSpanMs = 2000;
        header.TimeDivMs = 200;
        header.SampleCount = kSamples;
        header.Scale.fill(1.0f);
        header.TraceConfig = Session().config;
        arrange(header.TraceConfig);
        const std::array<std::int32_t, kSamples> samples{};
        SodSampleBuffers buffers;
        buffers.channel.fill(samples.data());
        const QString path = QString::fromStdString(folder.FilePath(name));
        ASSERT_TRUE(SaveSodFile(path.toStdString(), header, buffers, 0));
        platform::setFileDialogAnswerer([path](const platform::FileDialogRequest&) { return path; });
        {
            // The window asks whether the shown trace's settings may change: OK.
            testsupport::MessageBoxRecorder boxes;
            ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileOpen));
            testsupport::LetPostedWorkRun();
            if (told != nullptr)
                *told = Texts(boxes);
        }
        platform::setFileDialogAnswerer({});
        ASSERT_EQ(view->Document().GetPathName(), path);
    }
    QImage ModePicture() const { return Control<QLabel>(view->Form(), "c11844")->pixmap().toImage(); }
    static std::vector<QString> Texts(const testsupport::MessageBoxRecorder& boxes) {
        std::vector<QString> texts;
        for (const auto& box : boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    testsupport::EnglishPack pack;
    CRtmView* view = nullptr;
    QPushButton* start = nullptr;
    QLabel* status = nullptr;
};

TEST_F(RtmCaptureTest, ARealTimeCaptureDrawsItsSamplesAndKeepsExactlyTheDrawnOnesAtTheStop) {
    testsupport::MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Click());
    ASSERT_EQ(Session().state, kTraceRunning);
    EXPECT_EQ(status->text(), "Capturing");
    EXPECT_TRUE(view->Document().IsUnsaved());
    EXPECT_FALSE(Control<QRadioButton>(view->Form(), "c2631")->isEnabled());
    EXPECT_TRUE(start->isEnabled()); // it is the stop button now

    const CUiePlotCtrl& plot = view->Plot();
    ASSERT_TRUE(WaitUntil([&] { return plot.GetSampleCount() >= 300; }));
    EXPECT_EQ(plot.GetAnalogData(1), Session().area.Data[0]);
    // The mode picture blinks while the capture runs.
    const QImage still = QPixmap(QStringLiteral(":/bitmaps/10266.png")).toImage();
    ASSERT_FALSE(still.isNull());
    ASSERT_TRUE(WaitUntil([&] { return ModePicture() != still; }));
    // The sine's samples, not zeros.
    bool varies = false;
    for (int i = 1; i < 300 && !varies; ++i)
        varies =
            wavetap::LoadSample(Session().area.Data[0], i) != wavetap::LoadSample(Session().area.Data[0], 0);
    EXPECT_TRUE(varies);

    // Stopped while the library holds samples that were not drawn yet. The
    // window polls every few ms, so a wait that runs its events would find
    // every block drawn at once.
    const int drawn = plot.GetSampleCount();
    ASSERT_TRUE(WaitWithTheWindowHeld([&] { return wavetap::LoadCount(Session().area) > drawn; }));
    // Space stops it, as the focused button takes it.
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Space);
    ASSERT_EQ(Session().state, kTraceIdle);
    EXPECT_FALSE(view->Capture().DrivesOpen());
    EXPECT_EQ(status->text(), "Ready");
    EXPECT_TRUE(Control<QRadioButton>(view->Form(), "c2631")->isEnabled());
    EXPECT_EQ(ModePicture(), still) << "the blink went on after the stop";
    // The drive kept sampling between the last tick and the stop; those
    // samples were never drawn and are not kept.
    const int kept = wavetap::LoadCount(Session().area);
    EXPECT_EQ(kept, drawn);
    EXPECT_EQ(kept, view->Capture().ShownCount());
    EXPECT_EQ(Session().header.SampleCount, kept);
    EXPECT_EQ(Session().header.CaptureKind, kSodRealTime);
    EXPECT_TRUE(boxes.Boxes().empty()) << Texts(boxes).front().toStdString();
}

// A digital slot of a real-time capture is drawn from the bits the window
// split out of the drive's digital words, sample for sample.
TEST_F(RtmCaptureTest, ARealTimeCaptureDrawsItsDigitalSlotFromTheDrivesWords) {
    testsupport::MessageBoxRecorder boxes;
    Session().config.DigitalCount = 1;
    Session().config.ChannelKind[1] = kChannelDigital;
    ASSERT_NO_FATAL_FAILURE(Click());
    ASSERT_EQ(Session().state, kTraceRunning);
    const CUiePlotCtrl& plot = view->Plot();
    ASSERT_TRUE(WaitUntil([&] { return plot.GetSampleCount() >= 300; }));
    ASSERT_NO_FATAL_FAILURE(Click());
    ASSERT_EQ(Session().state, kTraceIdle);

    const std::uint8_t* bits = Session().digitalLow.Bits[0];
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(plot.GetDigitalData(1), bits);
    const int count = wavetap::LoadCount(Session().digitalLow);
    ASSERT_GE(count, 300);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(bits[i], wavetap::LoadSample(Session().area.Data[3], i) & 1) << "sample " << i;
    EXPECT_TRUE(boxes.Boxes().empty()) << Texts(boxes).front().toStdString();
}

// A capture longer than the buffer holds goes on with its newest half: the
// status line says that its oldest samples are being dropped.
TEST_F(RtmCaptureTest, ACaptureRunningPastItsBufferSaysItsOldestSamplesAreDropped) {
    testsupport::MessageBoxRecorder boxes;
    ASSERT_TRUE(WriteMainIniInt("Oscilloscope", "Scope_Max_ByteSize", 800)); // 200 samples
    ASSERT_NO_FATAL_FAILURE(Click());
    ASSERT_EQ(Session().state, kTraceRunning);
    EXPECT_EQ(status->text(), "Capturing");
    ASSERT_TRUE(WaitUntil([&] { return status->text() != "Capturing"; }));
    EXPECT_EQ(status->text(), "Capturing: the buffer is full, the oldest samples are being dropped");
    EXPECT_EQ(Session().state, kTraceRunning);
    EXPECT_GE(view->Plot().GetSampleCount(), 100) << "the newest half stays drawn";
    ASSERT_NO_FATAL_FAILURE(Click());
    EXPECT_EQ(status->text(), "Ready");
    EXPECT_GE(wavetap::LoadCount(Session().area), 100);
    EXPECT_TRUE(boxes.Boxes().empty()) << Texts(boxes).front().toStdString();
}

TEST_F(RtmCaptureTest, TheFirstTriggeredCaptureAfterTheStartFiresOnTheAnalogTriggerAndIsBound) {
    testsupport::MessageBoxRecorder boxes;
    Session().config.CaptureMode = kCaptureTriggered;
    Session().header.TriggerSeen = 1; // from an earlier capture
    Session().header.TriggerIndex = 77;
    ASSERT_NO_FATAL_FAILURE(Click());
    ASSERT_EQ(Session().state, kTraceRunning);
    EXPECT_EQ(Session().header.TriggerIndex, 0);
    EXPECT_TRUE(view->Capture().WorkerRunning());
    EXPECT_EQ(view->Plot().GetAnalogData(1), nullptr); // let go while the worker replaces the buffers

    ASSERT_TRUE(WaitUntil([this] { return Session().state == kTraceIdle; }));
    EXPECT_FALSE(view->Capture().WorkerRunning());
    EXPECT_FALSE(view->Capture().DrivesOpen());
    EXPECT_EQ(status->text(), "Ready");
    ASSERT_EQ(wavetap::LoadCount(Session().area), 500);
    const CUiePlotCtrl& plot = view->Plot();
    EXPECT_EQ(plot.GetAnalogData(1), Session().area.Data[0]);
    EXPECT_EQ(plot.GetBankData(), nullptr);
    EXPECT_EQ(Session().header.TriggerSeen, 1);
    EXPECT_EQ(Session().header.SampleCount, 500);
    EXPECT_EQ(plot.GetTriggerPosition(), Session().header.TriggerIndex);
    auto* timeBar = Control<QScrollBar>(view->Form(), "c11446");
    EXPECT_TRUE(timeBar->isEnabled());
    EXPECT_EQ(timeBar->maximum(), 499);
    EXPECT_TRUE(boxes.Boxes().empty()) << Texts(boxes).front().toStdString();
}

TEST_F(RtmCaptureTest, AStopRightAfterATriggeredStartEndsQuietly) {
    testsupport::MessageBoxRecorder boxes;
    Session().config.CaptureMode = kCaptureTriggered;
    Session().config.TriggerLevelPhys[0] = 20000.0f; // above the sine: the trigger never comes
    ASSERT_NO_FATAL_FAILURE(Click());
    ASSERT_EQ(Session().state, kTraceRunning);
    ASSERT_NO_FATAL_FAILURE(Click());
    EXPECT_EQ(Session().state, kTraceIdle);
    EXPECT_EQ(status->text(), "Ready");
    EXPECT_FALSE(view->Capture().WorkerRunning());
    EXPECT_FALSE(view->Capture().DrivesOpen());
    EXPECT_EQ(Session().header.TriggerSeen, 0);
    // A result the worker posted before the join stays dropped.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(status->text(), "Ready");
    EXPECT_TRUE(boxes.Boxes().empty()) << Texts(boxes).front().toStdString();
    // A new capture starts after it.
    ASSERT_NO_FATAL_FAILURE(Click());
    EXPECT_EQ(Session().state, kTraceRunning);
    ASSERT_NO_FATAL_FAILURE(Click());
    EXPECT_EQ(Session().state, kTraceIdle);
}

// The start button says what a press does: while either capture runs it
// stops, and it says so; whichever way the capture ends, it starts again.
TEST_F(RtmCaptureTest, TheStartButtonIsNamedStopWhileACaptureRuns) {
    testsupport::MessageBoxRecorder boxes;
    const QString startCaption = start->text();
    ASSERT_EQ(startCaption.toStdString(), "Sta&rt");
    for (const TraceCaptureMode mode : {kCaptureRealTime, kCaptureTriggered}) {
        SCOPED_TRACE(mode);
        Session().config.CaptureMode = mode;
        Session().config.TriggerLevelPhys[0] = 20000.0f; // above the sine: a triggered capture waits
        ASSERT_NO_FATAL_FAILURE(Click());
        ASSERT_EQ(Session().state, kTraceRunning);
        EXPECT_EQ(start->text().toStdString(), "Sto&p");
        ASSERT_NO_FATAL_FAILURE(Click());
        ASSERT_EQ(Session().state, kTraceIdle);
        EXPECT_EQ(start->text(), startCaption);
    }
    // A triggered capture that ends by itself.
    Session().config.TriggerLevelPhys[0] = 0.0f;
    ASSERT_NO_FATAL_FAILURE(Click());
    EXPECT_EQ(start->text().toStdString(), "Sto&p");
    ASSERT_TRUE(WaitUntil([this] { return Session().state == kTraceIdle; }));
    EXPECT_EQ(start->text(), startCaption);
    EXPECT_TRUE(boxes.Boxes().empty()) << Texts(boxes).front().toStdString();
}

// A drive that falls silent ends either capture with one box that says all
// of it: why the capture ended, that it ended, and that the drive could not
// be stopped.
TEST_F(RtmCaptureTest, ADriveFallingSilentWhileCapturingEndsTheCaptureWithOneMessage) {
    for (const TraceCaptureMode mode : {kCaptureRealTime, kCaptureTriggered}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(simulator->SetOffline(kStation, false));
        Session().config.CaptureMode = mode;
        Session().config.TriggerLevelPhys[0] = 20000.0f; // above the sine: a triggered capture waits
        ASSERT_NO_FATAL_FAILURE(Click());
        ASSERT_EQ(Session().state, kTraceRunning);
        if (mode == kCaptureRealTime) {
            ASSERT_TRUE(WaitUntil([&] { return view->Plot().GetSampleCount() > 0; }));
        }
        std::vector<QString> texts;
        {
            testsupport::MessageBoxRecorder boxes;
            ASSERT_TRUE(simulator->SetOffline(kStation, true));
            ASSERT_TRUE(WaitUntil([this] { return Session().state == kTraceIdle; }));
            texts = Texts(boxes);
        }
        EXPECT_FALSE(view->Capture().DrivesOpen());
        EXPECT_EQ(status->text(), "Ready");
        EXPECT_TRUE(Control<QRadioButton>(view->Form(), "c2632")->isEnabled());
        ASSERT_EQ(texts.size(), 1u) << texts.front().toStdString();
        const QStringList lines = texts[0].split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 3) << texts[0].toStdString();
        EXPECT_EQ(lines[1].toStdString(), "The capture has ended.");
        EXPECT_EQ(lines[2].toStdString(), "The drive's trace could not be stopped.");
        if (mode == kCaptureRealTime) {
            EXPECT_GT(wavetap::LoadCount(Session().area), 0);
        }
    }
}

TEST_F(RtmCaptureTest, ATriggeredCaptureAfterARealTimeOneBindsNoGapMarks) {
    testsupport::MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Click());
    ASSERT_TRUE(WaitUntil([&] { return view->Plot().GetSampleCount() > 0; }));
    ASSERT_NO_FATAL_FAILURE(Click());
    ASSERT_NE(view->Plot().GetBankData(), nullptr);

    Session().config.CaptureMode = kCaptureTriggered;
    ASSERT_NO_FATAL_FAILURE(Click());
    ASSERT_TRUE(WaitUntil([this] { return Session().state == kTraceIdle; }));
    EXPECT_EQ(wavetap::LoadCount(Session().area), 500);
    EXPECT_EQ(view->Plot().GetBankData(), nullptr);
    EXPECT_EQ(Session().bankBuffCache, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty()) << Texts(boxes).front().toStdString();
}

// A new capture shows from its first sample: the time texts and the window
// start a save stores are its own, not those of the capture before it.
TEST_F(RtmCaptureTest, ANewCaptureTakesNoWindowOfTheCaptureBefore) {
    testsupport::MessageBoxRecorder boxes;
    Session().config.TimeDivIndex = 0;
    const int spanMs = TimeSpanMs(0);
    ASSERT_NO_FATAL_FAILURE(Click());
    ASSERT_TRUE(WaitUntil([&] { return view->Plot().GetSampleCount() > 3 * spanMs; }));
    ASSERT_NO_FATAL_FAILURE(Click());
    auto* timeBar = Control<QScrollBar>(view->Form(), "c11446");
    timeBar->setFocus();
    ASSERT_TRUE(WaitUntil([timeBar] { return timeBar->hasFocus(); }));
    QTest::keyClick(timeBar, Qt::Key_End);
    ASSERT_GT(Session().header.WindowStartMs, 0);

    Session().config.CaptureMode = kCaptureTriggered;
    ASSERT_NO_FATAL_FAILURE(Click());
    ASSERT_TRUE(WaitUntil([this] { return Session().state == kTraceIdle; }));
    EXPECT_EQ(view->Plot().GetScrollTime(), 0);
    EXPECT_EQ(Session().header.WindowStartMs, 0);
    EXPECT_EQ(Control<QLabel>(view->Form(), "c2648")->text(), QStringLiteral("0 ms - %1 ms").arg(spanMs));
    EXPECT_TRUE(boxes.Boxes().empty()) << Texts(boxes).front().toStdString();
}

TEST_F(RtmCaptureTest, ThePrintDescriptionNamesTheTriggerOnItsOwnChannel) {
    Session().config.TriggerLevelPhys[0] = 1.4f;
    view->Capture().PublishCaptureInfo();
    SWaveInfForPrint info{};
    ASSERT_EQ(getWaveInfForPrint(1, &info), 1);
    EXPECT_NE(std::string(info.TriggerCaption[0]), "");
    EXPECT_EQ(std::string(info.TriggerCaption[1]), "");
    EXPECT_NE(std::string(info.TimeStamp), "");
    EXPECT_EQ(Session().header.TraceConfig.TriggerLevelValue, 1);

    // Halves go away from zero, anything less stays.
    for (const auto& [level, rounded] : {std::pair{2.5f, 3}, std::pair{-1.5f, -2}, std::pair{-1.4f, -1}}) {
        Session().config.TriggerLevelPhys[0] = level;
        view->Capture().PublishTriggerInfo();
        EXPECT_EQ(Session().config.TriggerLevelValue, rounded) << level;
    }
}

// Writing only the parameters, as the settings sheet asks: both roads send
// the record to the drive, start nothing and close again.
TEST_F(RtmCaptureTest, ParametersOnlyWritesTheRecordAndStartsNothing) {
    for (const TraceCaptureMode mode : {kCaptureRealTime, kCaptureTriggered}) {
        SCOPED_TRACE(mode);
        Session().config.CaptureMode = mode;
        const std::size_t before = CommandsCarriedOut();
        std::vector<QString> texts;
        int result = 0;
        {
            testsupport::MessageBoxRecorder boxes;
            result = mode == kCaptureRealTime ? view->StartStopRealTimeTrace(true)
                                              : view->StartStopTriggeredTrace(true);
            texts = Texts(boxes);
        }
        EXPECT_EQ(result, 1);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].toStdString(), "The trace parameters were written to the drive.");
        EXPECT_EQ(Session().state, kTraceIdle);
        EXPECT_FALSE(view->Capture().DrivesOpen());
        const auto log = simulator->CommandLogOf(kStation);
        ASSERT_GT(log.size(), before);
        bool parameters = false;
        for (std::size_t i = before; i < log.size(); ++i) {
            EXPECT_NE(log[i].code, 0x11) << "started";
            parameters = parameters || log[i].code == 0x13;
        }
        EXPECT_TRUE(parameters);
    }
}

TEST_F(RtmCaptureTest, AnOpenedTraceFileDecidesWhatTheNextCaptureSamples) {
    // The settings sample the sine on slot 1 alone; the file has the saw on
    // slot 1 and the sine on slot 2.
    ASSERT_NO_FATAL_FAILURE(OpenTraceFile("saw and sine.SOD", [](STraceConfig& config) {
        config.AnalogCount = 2;
        config.ChannelKind[1] = kChannelAnalog;
        config.SourceIndex[0] = 1;
        config.SourceIndex[1] = 0;
    }));
    ASSERT_EQ(Session().config.AnalogCount, 2);

    const std::size_t before = CommandsCarriedOut();
    testsupport::MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Click());
    ASSERT_EQ(Session().state, kTraceRunning) << Texts(boxes).size();
    const auto log = simulator->CommandLogOf(kStation);
    const sim::LoggedCommand* written = nullptr;
    for (std::size_t i = before; i < log.size(); ++i)
        if (log[i].code == 0x13)
            written = &log[i];
    ASSERT_NE(written, nullptr) << simulator->CommandLogText(kStation);
    STraceParam sent{};
    ASSERT_EQ(written->args.size(), sizeof sent.bytes);
    std::copy(written->args.begin(), written->args.end(), sent.bytes);
    EXPECT_EQ(wavetap::GetField(sent, wavetap::trace_field::chsel(1)), 33u);
    EXPECT_EQ(wavetap::GetField(sent, wavetap::trace_field::chsel(2)), 32u);
    ASSERT_NO_FATAL_FAILURE(Click());
    ASSERT_TRUE(WaitUntil([this] { return Session().state == kTraceIdle; }));
    EXPECT_TRUE(boxes.Boxes().empty()) << Texts(boxes).front().toStdString();
}

// A trace file whose slot 2 is on a station where no drive answers: opening
// it tells which entry could not be prepared, and start and settings stay
// grey, saying so.
TEST_F(RtmCaptureTest, AnOpenedTraceFileOnASilentDriveTellsWhyStartAndSettingsAreGrey) {
    constexpr int kSilentEntry = 4;
    std::vector<QString> texts;
    ASSERT_NO_FATAL_FAILURE(OpenTraceFile(
        "silent.SOD",
        [](STraceConfig& config) {
            config.AnalogCount = 2;
            config.ChannelKind[1] = kChannelAnalog;
            config.ConnectionNo[1] = kSilentEntry;
        },
        &texts));
    const std::string told = "The drive of connection entry 4 could not be prepared.";
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], platform::resString(10834u));
    EXPECT_EQ(texts[1].toStdString(), told);
    for (const char* name : {"c13088", "c13092"}) {
        SCOPED_TRACE(name);
        const auto* button = Control<QPushButton>(view->Form(), name);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->toolTip().toStdString(), told);
    }
}

// A trace file's post-trigger count is kept for the next triggered capture
// of the shown trace only as far as such a capture can take it: never wrapped
// into the drive's 16-bit field.
TEST_F(RtmCaptureTest, AnOpenedTraceFilesPostTriggerCountIsHeldToTheCapture) {
    const struct {
        std::int16_t stored;
        std::uint32_t sent; // of the 500 samples a triggered capture takes here
    } cases[] = {{-1, 0}, {30000, 499}, {250, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_NO_FATAL_FAILURE(
            OpenTraceFile("post " + std::to_string(c.stored) + ".SOD", [&c](STraceConfig& config) {
                config.CaptureMode = kCaptureTriggered;
                config.PostTrigger = c.stored;
            }));
        ASSERT_EQ(Session().config.CaptureMode, kCaptureTriggered);
        EXPECT_EQ(wavetap::GetField(Session().param, wavetap::trace_field::psttrg), c.sent);
    }
}

// A refused start: what the row sets up, the message that comes, and
// whether the drive was spoken to before the refusal.
struct RefusalCase {
    const char* name;
    TraceCaptureMode mode;
    std::function<void(RtmCaptureTest&)> arrange;
    QString message;
    bool driveReached;
    int lastCommand = -1; // the last trace command the drive carried out, when it counts
    // The real-time road keeps its drives open after refused parameters
    // until the next start or the window's end.
    bool drivesStayOpen = false;
};

class Refusal : public RtmCaptureTest, public ::testing::WithParamInterface<RefusalCase> {
public:
    using RtmCaptureTest::ChooseEntry;
    using RtmCaptureTest::Control;
    using RtmCaptureTest::folder;
    using RtmCaptureTest::simulator;
    using RtmCaptureTest::view;
};

TEST_P(Refusal, ShowsItsMessageAndLeavesTheWindowIdle) {
    const RefusalCase& c = GetParam();
    Session().config.CaptureMode = c.mode;
    c.arrange(*this);
    const std::size_t before = CommandsCarriedOut();
    std::vector<QString> texts;
    {
        testsupport::MessageBoxRecorder boxes;
        ASSERT_NO_FATAL_FAILURE(Click());
        texts = Texts(boxes);
    }
    platform::setProgramFolder(folder.Path());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().toStdString(), c.message.toStdString());
    EXPECT_EQ(Session().state, kTraceIdle);
    EXPECT_EQ(view->Capture().DrivesOpen(), c.drivesStayOpen);
    EXPECT_TRUE(start->isEnabled());
    if (!c.driveReached) {
        EXPECT_EQ(CommandsCarriedOut(), before) << simulator->CommandLogText(kStation);
    }
    if (c.lastCommand >= 0) {
        const auto log = simulator->CommandLogOf(kStation);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().code, c.lastCommand) << simulator->CommandLogText(kStation);
    }
}

// Chooses entry 4 in the window's station selector, as a person does.
void ChooseTheSilentStation(RtmCaptureTest& test) {
    auto& refusal = static_cast<Refusal&>(test);
    ASSERT_NO_FATAL_FAILURE(Refusal::ChooseEntry(Refusal::Control<QComboBox>(refusal.view->Form(), "c11030"),
                                                 QStringLiteral("No. 4")));
    ASSERT_EQ(refusal.Session().config.ConnectionNo[0], 4);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, Refusal,
    ::testing::Values(
        RefusalCase{"NoProgramFolder", kCaptureRealTime,
                    [](RtmCaptureTest&) { platform::setProgramFolder({}); },
                    "The program folder could not be found: the capture cannot start.", false},
        RefusalCase{"FiveAnalogChannels", kCaptureRealTime,
                    [](RtmCaptureTest& test) {
                        test.Session().config.AnalogCount = 5;
                        test.Session().config.ChannelKind.fill(kChannelAnalog);
                    },
                    "A trace needs one to eight channels: at most 4 analog and 8 digital channels.", false},
        RefusalCase{"TriggeredFiveAnalogChannels", kCaptureTriggered,
                    [](RtmCaptureTest& test) { test.Session().config.AnalogCount = 5; },
                    "A trace needs one to eight channels: at most 4 analog and 8 digital channels.", false},
        RefusalCase{"ASlotWithoutEntry", kCaptureRealTime,
                    [](RtmCaptureTest& test) { test.Session().config.ConnectionNo[0] = 0; },
                    "Ch 1 : No connection entry is chosen for this channel.", false},
        RefusalCase{"TriggerSlotOnStation0", kCaptureTriggered,
                    [](RtmCaptureTest& test) { test.Session().config.ConnectionNo[0] = 3; },
                    "Ch 1 : No connection entry is chosen for this channel.", false},
        RefusalCase{
            "TriggerSlotOnTheBroadcastStation", kCaptureTriggered,
            [](RtmCaptureTest& test) { test.Session().config.ConnectionNo[0] = 2; },
            "A channel's connection entry cannot be used for a trace: it is not in use, it names another "
            "drive type, or it is the broadcast station, which names no single drive.",
            false},
        RefusalCase{
            "RealTimeSlotOnTheBroadcastStation", kCaptureRealTime,
            [](RtmCaptureTest& test) { test.Session().config.ConnectionNo[0] = 2; },
            "A channel's connection entry cannot be used for a trace: it is not in use, it names another "
            "drive type, or it is the broadcast station, which names no single drive.",
            false},
        // A station chosen in the window whose drive never told its type:
        // the start asks it, and nothing goes to any drive.
        RefusalCase{"AChosenStationThatDoesNotAnswer", kCaptureRealTime, ChooseTheSilentStation,
                    "The drive of connection entry 4 could not be checked.", false},
        RefusalCase{"ATriggeredChosenStationThatDoesNotAnswer", kCaptureTriggered, ChooseTheSilentStation,
                    "The drive of connection entry 4 could not be checked.", false},
        // The window learnt the drive's type when it opened and does not ask
        // again: the silence shows when the parameters go out.
        RefusalCase{"ADriveFallenSilentAfterTheWindowOpened", kCaptureRealTime,
                    [](RtmCaptureTest& test) { ASSERT_TRUE(test.simulator->SetOffline(kStation, true)); },
                    "The trace parameters could not be written to the drive.", false, -1, true},
        RefusalCase{"ATriggeredDriveFallenSilentAfterTheWindowOpened", kCaptureTriggered,
                    [](RtmCaptureTest& test) { ASSERT_TRUE(test.simulator->SetOffline(kStation, true)); },
                    "The trace parameters could not be written to the drive.", false},
        RefusalCase{
            "ParametersRefused", kCaptureRealTime,
            [](RtmCaptureTest& test) { ASSERT_TRUE(test.simulator->RefuseCommand(kStation, 0x13, 0x8005)); },
            "The trace parameters could not be written to the drive.", true, -1, true},
        RefusalCase{
            "TriggeredParametersRefused", kCaptureTriggered,
            [](RtmCaptureTest& test) { ASSERT_TRUE(test.simulator->RefuseCommand(kStation, 0x13, 0x8005)); },
            "The trace parameters could not be written to the drive.", true},
        // The drives that did start are stopped again: the last command is a stop.
        RefusalCase{
            "StartRefused", kCaptureRealTime,
            [](RtmCaptureTest& test) { ASSERT_TRUE(test.simulator->RefuseCommand(kStation, 0x11, 0x8005)); },
            "The drive did not start the trace.", true, 0x12},
        RefusalCase{
            "TriggeredStartRefused", kCaptureTriggered,
            [](RtmCaptureTest& test) { ASSERT_TRUE(test.simulator->RefuseCommand(kStation, 0x11, 0x8005)); },
            "The drive did not start the trace.", true}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace

namespace {

// The source description a capture hands the trace library, from a
// configuration with one analog source of full scale 10000 over +-100.
struct SourceInfoCase {
    const char* name;
    int triggerSamples;
    std::function<void(STraceConfig&)> arrange;
    std::int16_t pre;
    std::int16_t post;
    std::int16_t channel;
    std::uint16_t levelWord;
    std::array<std::int16_t, 8> codes;
};

class SourceInfo : public ::testing::TestWithParam<SourceInfoCase> {};

TEST_P(SourceInfo, GivesTheSplitTheTriggerAndTheDigitalCodes) {
    const SourceInfoCase& c = GetParam();
    auto catalog = std::make_unique<SAnalogCatalog>();
    STraceSource& source = (*catalog)[0].records[0];
    source.SrcIndex = 7;
    source.MaxCommData = 10000;
    source.Sign = 1;
    source.MaxValue = 100.0f;
    source.MinValue = -100.0f;
    source.Listed = 1;
    std::strcpy(source.Name, "Speed");
    (*catalog)[0].count = 1;
    STraceConfig config;
    config.AnalogCount = 1;
    config.ChannelKind[0] = kChannelAnalog;
    config.PostTrigger = 99;
    c.arrange(config);
    STraceParam param{};
    const SRtmSourceInfo info = MakeSourceInfo(config, *catalog, c.triggerSamples, param);
    EXPECT_EQ(info.preTrigger, c.pre);
    EXPECT_EQ(info.postTrigger, c.post);
    EXPECT_EQ(info.triggerChannel, c.channel);
    EXPECT_EQ(wavetap::GetField(param, wavetap::trace_field::atrglv), c.levelWord);
    EXPECT_EQ(info.digitalCodes, c.codes);
}

constexpr std::array<std::int16_t, 8> kNoCodes{10, 10, 10, 10, 10, 10, 10, 10};

// Slot 1 as the analog trigger at `level`.
std::function<void(STraceConfig&)> AnalogTriggerAt(float level) {
    return [level](STraceConfig& config) {
        config.TriggerOn[0] = 1;
        config.TriggerLevelPhys[0] = level;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, SourceInfo,
    ::testing::Values(
        SourceInfoCase{"NoTrigger", 500, [](STraceConfig&) {}, 0, 499, 0, 0, kNoCodes},
        SourceInfoCase{"AnalogTriggerAt500", 500, AnalogTriggerAt(-1.0f), 400, 99, 1, 0xFF9C, kNoCodes},
        // The split follows the configured capture length, not 500.
        SourceInfoCase{"AnalogTriggerAt1000", 1000, AnalogTriggerAt(7.0f), 900, 99, 1, 700, kNoCodes},
        // A level beyond the source's +-100 is sent as the range's
        // end, never wrapped to 16 bits (40000 would go out as -25536).
        SourceInfoCase{"LevelAboveTheRange", 500, AnalogTriggerAt(400.0f), 400, 99, 1, 10000, kNoCodes},
        SourceInfoCase{"LevelFarAboveTheRange", 500, AnalogTriggerAt(1e30f), 400, 99, 1, 10000, kNoCodes},
        SourceInfoCase{"LevelFarBelowTheRange", 500, AnalogTriggerAt(-1e30f), 400, 99, 1, 0xD8F0, kNoCodes},
        SourceInfoCase{"DigitalConditions",
                       500,
                       [](STraceConfig& config) {
                           config.DigitalCount = 4;
                           config.ChannelKind = {kChannelAnalog,
                                                 kChannelDigital,
                                                 kChannelDigital,
                                                 kChannelDigital,
                                                 kChannelDigital,
                                                 0,
                                                 0,
                                                 0};
                           config.TriggerEdge = {0, 1, 0, 3, 4, 0, 0, 0};
                       },
                       400,
                       99,
                       0,
                       0,
                       {0, 10, 7, 8, 10, 10, 10, 10}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
