// A developer's harness, not a check: pictures of the trace window, its
// settings sheet, the line style dialog and the printed pages, in English
// and in Chinese, at a laptop's and a large screen's size, saved as PNG into
// the folder QM_TRACE_SHOTS names, for a person to look at. Disabled; run
// with --gtest_also_run_disabled_tests and a screen of the size wanted, e.g.
// QT_QPA_PLATFORM=offscreen:configfile=screen.json, the file holding
// {"screens":[{"name":"s","x":0,"y":0,"width":1366,"height":768,"logicalDpi":96}]}.
#include "CommandIds.h"
#include "ConnectionTable.h"
#include "EnglishPack.h"
#include "FileDialog.h"
#include "GrpPrint.h"
#include "ModalPropertySheet.h"
#include "OnModal.h"
#include "PdfTools.h"
#include "PlotCtrl.h"
#include "PrintDialogScope.h"
#include "PrintDialogs.h"
#include "PrintDriver.h"
#include "ProgramFixture.h"
#include "RtmDoc.h"
#include "RtmDocTemplate.h"
#include "RtmGraph.h"
#include "RtmView.h"
#include "TestEnvironment.h"
#include "TraceConfig.h"
#include "TraceConfigFile.h"
#include "TraceLineColorDlg.h"
#include "TraceParamFields.h"
#include "TraceSession.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <string>

namespace {

// The fixture starts the whole program against a simulated station, opens the trace window and
// keeps its view. The tests then drive that view through captures, cursors, export, printing and
// modal dialogs, and save pictures along the way. SetUp has a fixed order: the connection table
// and settings files are written first, then the program starts, and only then can the session's
// parameters be set through the view. The checks in between mostly make sure that the next picture
// shows the intended state.
constexpr int kStation = 1;

// The parameter picks the language, true for Chinese and false for English. The pack is built in
// the constructor, so the language is set before SetUp creates any window.
class TraceLook : public ProgramFixture, public ::testing::WithParamInterface<bool> {
protected:
    TraceLook() : pack(GetParam()) {}
    void SetUp() override {
        shots = qEnvironmentVariable("QM_TRACE_SHOTS");
        // The skip returns from SetUp before anything is started, and GoogleTest then leaves out
        // the test body but still calls TearDown.
        if (shots.isEmpty())
            GTEST_SKIP() << "QM_TRACE_SHOTS names no folder";
        ASSERT_NO_FATAL_FAILURE(testsupport::StartSimulatedLine({{kStation, "QS700"}}, simulator));
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{1, kStation, "Axis"}, {2, 256, "All"}}, 1));
        // This file names T0.ini, written next, as the source of the channel definitions. Both are
        // written before StartProgram.
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n"
                                          "[ServoType]\nNumOfServo=1\n[INIFILE]\nIniFile0_ENG=T0.ini\n"
                                          "[Oscilloscope]\nScopeEnableNum=1\n");
        // Defines three analog sources, 32 to 34, and three digital ones, bits 6 to 8 under file
        // number 3. The channel setup and the drive parameters set below use the same numbers, so
        // a change here must be carried over to both.
        folder.WriteFile("T0.ini",
                         "[Scope_Source_Type]\nAnalog_NumofData=3\n"
                         "Analog_SrcIndex1=32\nAnalog_Name1=Speed feedback\nAnalog_UnitNo1=3\n"
                         "Analog_ConversionFormula1=1/1:0\nAnalog_MaxCommData1=10000\nAnalog_Sign1=1\n"
                         "Analog_MaxValue1=10000\nAnalog_MinValue1=-10000\n"
                         "Analog_SrcIndex2=33\nAnalog_Name2=Torque command\nAnalog_UnitNo2=5\n"
                         "Analog_ConversionFormula2=3/100:1\nAnalog_MaxCommData2=10000\nAnalog_Sign2=1\n"
                         "Analog_MaxValue2=300\nAnalog_MinValue2=-300\n"
                         "Analog_SrcIndex3=34\nAnalog_Name3=Position deviation\nAnalog_UnitNo3=1\n"
                         "Analog_ConversionFormula3=10/1:0\nAnalog_MaxCommData3=10000\nAnalog_Sign3=1\n"
                         "Analog_MaxValue3=100000\nAnalog_MinValue3=-100000\n"
                         "Digital_NumofBlock=1\nDigital_Block0_NumofData=3\n"
                         "Digital_Block0_Name1=Servo ready\nDigital_Block0_FileNo1=3\n"
                         "Digital_Block0_BitPosi1=6\n"
                         "Digital_Block0_Name2=Positioning complete\nDigital_Block0_FileNo2=3\n"
                         "Digital_Block0_BitPosi2=7\n"
                         "Digital_Block0_Name3=Brake release\nDigital_Block0_FileNo3=3\n"
                         "Digital_Block0_BitPosi3=8\n");
        STraceConfig config;
        config.AnalogCount = 3;
        config.DigitalCount = 2;
        // The per-channel arrays have eight places, filled from the front: three analog, then two
        // digital, matching the two counts above. The rest stay 0.
        config.ChannelKind = {
            kChannelAnalog, kChannelAnalog, kChannelAnalog, kChannelDigital, kChannelDigital, 0, 0, 0};
        // Analog entries count from 0 where T0.ini counts from 1, so 0, 1, 2 mean its sources 1 to
        // 3. Digital entries hold the bit, 6 and 7, and DigitalBlock holds their file number, 3.
        config.SourceIndex = {0, 1, 2, 6, 7, 0, 0, 0};
        config.DigitalBlock = {0, 0, 0, 3, 3, 0, 0, 0};
        config.TriggerOn[0] = 1;
        config.TriggerEdge[0] = 1;
        config.TimeDivIndex = 4;
        config.ConnectionNo.fill(1);
        const TraceConfigBytes bytes = EncodeTraceConfig(config);
        // The string is built from a pair of iterators because the encoded bytes may include
        // zeros, at which a string made from a plain pointer would end.
        folder.WriteFile(kTraceConfigFileName, std::string(bytes.begin(), bytes.end()));
        ASSERT_NO_FATAL_FAILURE(StartProgram(MakeRtmDocTemplate()));
        frame->show();
        ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::RealTimeTrace));
        // The cast gives null if the active view is of another kind. The check stops here, since
        // everything after it uses `view`.
        view = qobject_cast<CRtmView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        // Every millisecond; the drive's test sine, ramp and square on the
        // analog channels; bits 6 and 7 of its tick counter on the digital ones.
        using namespace wavetap::trace_field;
        wavetap::SetField(Session().param, smpltsel, 3);
        // Channels count from 1 here, so they get 32, 33 and 34, the source numbers in T0.ini.
        for (int channel = 1; channel <= 3; ++channel)
            wavetap::SetField(Session().param, chsel(channel), static_cast<std::uint32_t>(31 + channel));
        // Bits count from 0, unlike the analog channels: bit 0 is given 3 and 6, bit 1 is given 3
        // and 7, as in T0.ini.
        for (int bit = 0; bit < 2; ++bit) {
            wavetap::SetField(Session().param, bsrcpU(bit), 3);
            wavetap::SetField(Session().param, bsrcpL(bit), static_cast<std::uint32_t>(6 + bit));
        }
        Session().config.SamplingIndex = 0;
    }
    void TearDown() override {
        // After a skipped SetUp no program was started, so there is nothing to take down.
        if (!shots.isEmpty()) {
            // In place while the program closes, so that a message box raised then does not wait
            // for a person.
            testsupport::MessageBoxRecorder boxes;
            ProgramFixture::TearDown();
        }
    }

    // Builds names such as eng-1366-realtime.png in the chosen folder. Language and screen width
    // are part of the name, so runs in both languages and at different widths can share one
    // folder. All parts are filled in by one call to arg, so a percent sign in the folder's name
    // is not taken for a placeholder.
    QString Name(const char* what) const {
        return QStringLiteral("%1/%2-%3-%4.png")
            .arg(shots, GetParam() ? "chs" : "eng", QString::number(frame->screen()->size().width()),
                 QString::fromLatin1(what));
    }
    void Save(QWidget& widget, const char* what) const {
        // Pending layout and paint events are handled first, or the picture could show the state
        // before the last click. The grab draws only this widget, so an open drop-down, being a
        // window of its own, would be missing.
        QCoreApplication::processEvents();
        EXPECT_TRUE(widget.grab().save(Name(what))) << what;
    }
    // The main window filling its screen, the trace window as it opened and
    // maximised.
    void SaveFrame(const char* what) {
        frame->setGeometry(frame->screen()->availableGeometry());
        QWidget* child = view->Frame();
        child->showNormal();
        // Gives the window time to settle in its new size before the picture is taken.
        QTest::qWait(50);
        Save(*frame, what);
        child->showMaximized();
        QTest::qWait(50);
        Save(*frame, (std::string(what) + "-max").c_str());
        // Back to normal size, so that the controls are used in the same layout after each call.
        child->showNormal();
    }
    void ClickStart() {
        auto* start = Control<QPushButton>(view->Form(), "c13088");
        // A click on a disabled button is silently ignored, and the test would then wait in vain
        // for samples.
        ASSERT_TRUE(start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
    }
    void Choose(const char* radio) {
        QTest::mouseClick(Control<QRadioButton>(view->Form(), radio), Qt::LeftButton);
    }
    // Events go on being handled while it waits, so the measurement can proceed. It returns false
    // when the time runs out, and callers must check that.
    static bool WaitUntil(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, testsupport::kHungTestMs);
    }

    testsupport::LanguagePackScope pack;
    QString shots;
    // Reaches through `view`, so it may be called only after SetUp has found the view.
    STraceSession& Session() const { return view->Document().Session(); }

    CRtmView* view = nullptr;
};

TEST_P(TraceLook, DISABLED_CapturesMeasurementAndPrint) {
    // The traces spread over the plot, as a person arranges them first.
    QTest::mouseClick(Control<QPushButton>(view->Form(), "c11854"), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ClickStart());
    // Waits for a trace long enough to be worth a picture. The picture is taken while the
    // measurement is still running.
    ASSERT_TRUE(WaitUntil([&] { return view->Plot().GetSampleCount() >= 1500; }));
    SaveFrame("realtime");
    // The same button stops the running measurement. The stop takes effect later, so the state is
    // awaited before another mode is chosen.
    ASSERT_NO_FATAL_FAILURE(ClickStart());
    ASSERT_TRUE(WaitUntil([this] { return Session().state == kTraceIdle; }));

    Choose("c2632");
    ASSERT_NO_FATAL_FAILURE(ClickStart());
    // Unlike the real-time run, this capture ends by itself, so waiting for idle means waiting for
    // its data to be complete.
    ASSERT_TRUE(WaitUntil([this] { return Session().state == kTraceIdle; }));
    auto* tabs = view->Form()->findChild<QTabWidget*>(QStringLiteral("c13087"));
    tabs->setCurrentIndex(CRtmView::kMeasureTab);
    // Cursor 1 a little way in, cursor 2 further.
    auto* cursorBar = Control<QScrollBar>(view->Form(), "c11815");
    // The radio button decides which cursor the one scroll bar moves, so it must be chosen before
    // the steps. Cursor 1 goes 40 single steps, cursor 2 then three page steps.
    Choose("c2790");
    for (int i = 0; i < 40; ++i)
        cursorBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Choose("c2791");
    for (int i = 0; i < 3; ++i)
        cursorBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    Choose("c2792");
    SaveFrame("triggered-time-cursors");
    // Level cursor 1 at the top, over every trace's range; cursor 2 lower.
    auto* levelBar = Control<QScrollBar>(view->Form(), "c2774");
    Choose("c2793");
    // The bar's minimum is the top of the plot, so page steps that add to its value move cursor 2
    // downwards.
    levelBar->triggerAction(QAbstractSlider::SliderToMinimum);
    Choose("c2794");
    for (int i = 0; i < 4; ++i)
        levelBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    Choose("c2795");
    SaveFrame("triggered-level-cursors");
    tabs->setCurrentIndex(0);
    SaveFrame("graph-page");

    // The capture exported as CSV through Save, for reading back.
    const QString csv = Name("capture").replace(QStringLiteral(".png"), QStringLiteral(".CSV"));
    // Answers the file dialog with the CSV path. The former answerer is kept and put back below,
    // so that later file dialogs are not given this path.
    const platform::FileDialogAnswerer previous =
        platform::setFileDialogAnswerer([&csv](const platform::FileDialogRequest&) { return csv; });
    {
        testsupport::MessageBoxRecorder boxes;
        // Queued before the click, because the question is asked while Save is being carried out.
        boxes.QueueAnswer(QMessageBox::Ok); // CSV keeps the values only: go on
        QTest::mouseClick(Control<QPushButton>(view->Form(), "c11908"), Qt::LeftButton);
        // EXPECT and not ASSERT: a failure must not leave the test before the former answerer is
        // restored.
        EXPECT_TRUE(WaitUntil([&csv] { return QFile::exists(csv); }));
    }
    platform::setFileDialogAnswerer(previous);

    // The capture printed as it stands, at a span half its length: two pages.
    testsupport::PrintDialogScope printScope;
    QTemporaryDir dir;
    platform::SuppliedPrinter supplied;
    // The PDF lies in a temporary folder and goes with it when the test ends. Only the page
    // pictures made from it are kept.
    supplied.pdfPath = dir.filePath("trace.pdf");
    platform::setPrintDialogAnswerer(platform::supplyPrinter(supplied));
    // Samples times period is the capture's full length, and half of that is one page's span: 2000
    // samples at a period of 1 give a span of 1000.
    view->Plot().SetTimeSpan(view->Plot().BoundCount() * view->Plot().GetSamplingPeriod() / 2);
    CGrpPrint print(1, view, view->Plot(), Session().config);
    ASSERT_EQ(platform::PrintView(view, print).result, platform::PrintOutcome::Result::Printed);
    // Pages count from 1, and so do the picture names: print-page1, print-page2.
    for (int page = 1; page <= testsupport::PdfPageCount(supplied.pdfPath); ++page) {
        const QImage image = testsupport::PdfPageImage(supplied.pdfPath, page);
        EXPECT_TRUE(image.save(Name(("print-page" + std::to_string(page)).c_str())));
    }
}

TEST_P(TraceLook, DISABLED_SettingsSheetGraphPageAndLineStyles) {
    // Two analog and three digital channels, triggered.
    Session().config.AnalogCount = 2;
    Session().config.DigitalCount = 3;
    Session().config.ChannelKind = {
        kChannelAnalog, kChannelAnalog, kChannelDigital, kChannelDigital, kChannelDigital, 0, 0, 0};
    Session().config.SourceIndex = {0, 1, 6, 7, 8, 0, 0, 0};
    Session().config.DigitalBlock = {0, 0, 3, 3, 3, 0, 0, 0};
    Session().config.CaptureMode = kCaptureTriggered;
    // The configuration was changed directly in the session, so the views have to be told to show
    // it.
    view->GetDocument()->UpdateAllViews(nullptr);

    auto* button = view->Form()->findChild<QPushButton*>(QStringLiteral("c13092"));
    // Must exist before the button is clicked: the click opens the sheet modally and returns only
    // after this callback has rejected it.
    testsupport::OnModal<CUiePropertySheet> onSheet([&](CUiePropertySheet& sheet) {
        for (int i = 0; i < sheet.Tabs()->count(); ++i) {
            sheet.Tabs()->setCurrentIndex(i);
            QTest::qWait(50);
            Save(sheet, ("sheet-page" + std::to_string(i + 1)).c_str());
            // Each drop-down of the page open, the widest list first.
            int n = 0;
            for (QComboBox* combo : sheet.Tabs()->widget(i)->findChildren<QComboBox*>()) {
                // Lists that are hidden or disabled cannot be opened by a person. They are passed
                // over without raising `n`, so the numbers in the file names have no gaps.
                if (!combo->isVisible() || !combo->isEnabled())
                    continue;
                combo->showPopup();
                QTest::qWait(50);
                // A drop-down is a separate window, so the whole screen is taken and then cut to
                // the rectangle around both list and sheet. If the sheet ends at 600 and the list
                // at 700, the cut reaches to 700. Window positions serve directly as picture
                // positions, which fits a screen placed at 0,0.
                QPixmap picture = sheet.screen()->grabWindow(0);
                const QRect popup = combo->view()->window()->frameGeometry().united(sheet.frameGeometry());
                picture.copy(popup).save(Name(("sheet-page" + std::to_string(i + 1) + "-list" +
                                               std::to_string(++n) + "-" + combo->objectName().toStdString())
                                                  .c_str()));
                combo->hidePopup();
            }
        }
        // Ends the sheet's modal loop without accepting anything, so the click that opened it can
        // return.
        sheet.reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(onSheet.Done());

    // Follows the sheet's pattern: the callback is set up first, the click on "c2702" opens the
    // dialog, and the reject at the end lets that click return.
    testsupport::OnModal<CTraceLineColorDlg> onStyle([&](CTraceLineColorDlg& dialog) {
        QTest::qWait(50);
        Save(dialog, "line-style");
        for (const char* name : {"c11031", "c11032"}) {
            auto* combo = dialog.findChild<QComboBox*>(QString::fromLatin1(name));
            combo->showPopup();
            QTest::qWait(50);
            const QRect popup = combo->view()->window()->frameGeometry().united(dialog.frameGeometry());
            dialog.screen()->grabWindow(0).copy(popup).save(
                Name((std::string("line-style-") + name).c_str()));
            combo->hidePopup();
        }
        dialog.reject();
    });
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("c2702")), Qt::LeftButton);
    ASSERT_TRUE(onStyle.Done());
}

INSTANTIATE_TEST_SUITE_P(Languages, TraceLook, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Chinese" : "English";
                         });

} // namespace
