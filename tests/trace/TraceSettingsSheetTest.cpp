// The settings sheet of the trace window, opened by its button as a person
// opens it: what OK, Cancel and the question about the samples do to the
// live record, the trace parameters and the samples, and two of its pages,
// the channel summary and the other settings, each reached by its tab.
#include "ComboBoxChoice.h"
#include "CommandIds.h"
#include "ConnectionTable.h"
#include "EnglishPack.h"
#include "LanguagePack.h"
#include "ModalPropertySheet.h"
#include "OnModal.h"
#include "PlotCtrl.h"
#include "ProgramFixture.h"
#include "RtmChSetCnf.h"
#include "RtmDoc.h"
#include "RtmDocTemplate.h"
#include "RtmOthers.h"
#include "RtmView.h"
#include "RtmWindowFixture.h"
#include "ShownTraceQuestion.h"
#include "TestEnvironment.h"
#include "TraceConfig.h"
#include "TraceConfigFile.h"
#include "TraceParamFields.h"
#include "TraceSession.h"
#include "TraceSourceSel.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using wavetap::GetField;
namespace field = wavetap::trace_field;

// Drives the settings sheet of a running program with real clicks and keys, then compares the
// session's record, parameters and samples with what they held before. Start writes the files,
// starts the simulated line and the program, and finds the trace view; most helpers reach the
// session through that view, so a test calls Start first. OpenSheet presses the settings button
// and hands the open sheet to a callback, which ends it by OK or Escape. Tests therefore collect
// what they read inside the callback and judge the session after it. GiveSamples lends the session
// buffers owned by the fixture, which TearDown takes back.
class TraceSettingsSheetTest : public ProgramFixture {
protected:
    // `oscilloscope` goes into the main file's [Oscilloscope] section.
    void Start(const std::string& oscilloscope = {}) {
        // The caller's text is appended at the very end, so [Oscilloscope] has to stay the last
        // section here; a section added after it would swallow the extra keys.
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n"
                                          "[ServoType]\nNumOfServo=1\n[INIFILE]\nIniFile0_ENG=T0.ini\n"
                                          "[Oscilloscope]\nScopeEnableNum=1\n" +
                                              oscilloscope);
        // The type file, the trace record and the connection table are all written before
        // StartProgram, so that the program finds them when it starts.
        WriteTraceTypeFile(folder);
        // Triggers, gains and positions of their own on the three slots.
        STraceConfig config = TwoAnalogOneDigitalConfig();
        // Three different non-zero values in each row make a mix-up between slots visible, and let
        // the composition test tell a reset to 0 from a value that was kept.
        config.TriggerEdge = {1, 2, 3, 0, 0, 0, 0, 0};
        config.GainIndex = {3, 4, 5, 0, 0, 0, 0, 0};
        config.Position = {100, 200, 300, 0, 0, 0, 0, 0};
        WriteTraceConfig(folder, config);
        // The slots' drive answers, so the window offers its settings.
        ASSERT_NO_FATAL_FAILURE(testsupport::StartSimulatedLine({{1, ""}}, simulator, 300));
        // The helpers wrapped this way hold fatal assertions of their own, which end only the
        // helper; the wrapper ends Start as well, and the tests wrap Start for the same reason.
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{1, 1, "Axis"}}, 1));
        ASSERT_NO_FATAL_FAILURE(StartProgram(MakeRtmDocTemplate()));
        frame->show();
        ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::RealTimeTrace));
        // The cast gives null when the active view is of another class. The check below then stops
        // the test, and TearDown skips the session because view is still null.
        view = qobject_cast<CRtmView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // The sample buffers are the test's: the window must not free them.
        if (view != nullptr) {
            // Emptying the three structures drops the pointers into the fixture's arrays. It has
            // to come before the base TearDown, which closes the program.
            Session().area = STraceArea{};
            Session().digitalLow = SDigitalArea{};
            Session().digitalHigh = SDigitalArea{};
        }
        // Stands ready before the program closes, so that a message box raised on the way out
        // meets the recorder instead of waiting for a person.
        testsupport::MessageBoxRecorder boxes;
        ProgramFixture::TearDown();
    }

    // Samples as a finished capture leaves them.
    void GiveSamples() {
        // Two analog buffers and one buffer for each digital half are lent, not copied, so the
        // session points straight into the fixture's arrays.
        Session().area.Data[0] = torque.data();
        Session().area.Data[1] = speed.data();
        // The digital count is taken from this one further down, so all the buffers need the same
        // length, 4 here.
        Session().area.Count = static_cast<std::int32_t>(torque.size());
        Session().digitalLow.Bits[0] = low.data();
        Session().digitalHigh.Bits[0] = high.data();
        Session().digitalLow.Count = Session().area.Count;
        // The shown trace is brought up to date last, once pointers and counts agree.
        ASSERT_TRUE(testsupport::UpdateShownTraceAllowingSettings(*view->GetDocument()));
    }

    // Presses the settings button and runs `act` on the sheet once it shows.
    void OpenSheet(const std::function<void(CUiePropertySheet&)>& act) {
        auto* button = view->Form()->findChild<QPushButton*>(QStringLiteral("c13092"));
        ASSERT_NE(button, nullptr);
        // A disabled button would swallow the click and no sheet would open; this check names that
        // cause directly.
        ASSERT_TRUE(button->isEnabled());
        // Armed before the click, because the click does not return until the sheet has closed;
        // set up afterwards, it would have no sheet left to act on.
        testsupport::OnModal<CUiePropertySheet> onSheet(act);
        QTest::mouseClick(button, Qt::LeftButton);
        // Tells whether `act` really ran. Without it, a sheet that never opened would let the
        // tests that expect no change pass.
        ASSERT_TRUE(onSheet.Done());
    }

    static void Key(CUiePropertySheet& sheet, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys reach the window that is active, as a person's do; the main
        // window, shown earlier, may take the front late.
        EXPECT_TRUE(testsupport::BringToFront(sheet));
        // Sends the key to the focused control, so that Tab leaves the edit just typed into; the
        // sheet itself is the target when nothing has the focus.
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &sheet;
        QTest::keyClick(target, key, modifiers);
    }
    // The sheet's page of class P, wherever the sheet shows it.
    template <class P> static P& PageOf(CUiePropertySheet& sheet) {
        P* page = nullptr;
        // Goes by class and stops at the first match, so the tests do not depend on the order of
        // the pages.
        for (int i = 0; i < sheet.PageCount() && page == nullptr; ++i)
            page = qobject_cast<P*>(sheet.Page(i));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Clicks the tab of the page of class P.
    template <class P> static void ShowPage(CUiePropertySheet& sheet) {
        EXPECT_TRUE(testsupport::BringToFront(sheet));
        // Takes the index from the tab widget, since the click below needs the place of the tab on
        // the bar.
        const int index = sheet.Tabs()->indexOf(&PageOf<P>(sheet));
        ASSERT_GE(index, 0);
        QTabBar* bar = sheet.Tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        // Proves that the click switched the page; otherwise later steps would work on controls of
        // a page that is not showing.
        ASSERT_EQ(sheet.ActiveIndex(), index);
    }
    static void ShowOthers(CUiePropertySheet& sheet) { ShowPage<CRtmOthers>(sheet); }
    static void ClickOk(CUiePropertySheet& sheet) {
        QTest::mouseClick(sheet.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
    }
    template <class T> static T* Control(QWidget& page, const char* name) {
        auto* control = page.findChild<T*>(QString::fromLatin1(name));
        // Reports the missing control by name but does not stop the test, so a null pointer still
        // goes back to the caller.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Types `text` over what the edit holds.
    static void TypeInto(QLineEdit* edit, const char* text) {
        edit->setFocus();
        // With the old text selected, the first typed character replaces it. The text is only
        // typed here: a test that needs the page to take it over sends Tab afterwards.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    static void ChooseSampling(CUiePropertySheet& sheet, int item) {
        auto* combo = Control<QComboBox>(PageOf<CRtmOthers>(sheet), "c11616");
        combo->setFocus();
        // Steps one item at a time from wherever the combo stands, down or up. `item` must exist
        // in the list, because the loops end only on reaching it.
        while (combo->currentIndex() < item)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > item)
            QTest::keyClick(combo, Qt::Key_Up);
    }

    // Compares records in their encoded form, so one equality covers all that the encoding holds.
    static TraceConfigBytes Bytes(const STraceConfig& config) { return EncodeTraceConfig(config); }
    static std::array<std::uint8_t, 27> Bytes(const STraceParam& param) {
        // A std::array compares by content, where the raw member array would compare by address.
        // Its 27 elements must match the size of STraceParam's bytes.
        std::array<std::uint8_t, 27> out{};
        std::copy(std::begin(param.bytes), std::end(param.bytes), out.begin());
        return out;
    }

    testsupport::EnglishPack pack;
    // Goes through view, so it may be used only after Start has succeeded.
    STraceSession& Session() const { return view->Document().Session(); }

    // Null until Start has found the window, which is how TearDown knows whether there is a
    // session to clear.
    CRtmView* view = nullptr;
    // Four samples in each buffer; the tests that keep the samples look for this count of 4
    // afterwards.
    std::array<std::int32_t, 4> torque{-30, 150, 20, 0};
    std::array<std::int32_t, 4> speed{};
    std::array<std::uint8_t, 4> low{0, 1, 1, 0};
    std::array<std::uint8_t, 4> high{};
};

// Visiting the other settings page matters: its OK handling runs on a page that was shown, and
// still neither record nor parameters may differ by a byte.
TEST_F(TraceSettingsSheetTest, OkWithoutEditsChangesNothingNotEvenTheTraceParameters) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Bits the Others page's OK clears or rewrites: the sheet must put them back.
    wavetap::SetField(Session().param, field::trgandor, 1);
    wavetap::SetField(Session().param, field::smpltsel, 12);
    // Taken after the two fields are set, so the comparison covers them too.
    const auto param = Bytes(Session().param);
    const auto live = Bytes(Session().config);
    testsupport::MessageBoxRecorder boxes;
    OpenSheet([](CUiePropertySheet& sheet) {
        ShowOthers(sheet);
        ClickOk(sheet);
    });
    EXPECT_EQ(Bytes(Session().param), param);
    EXPECT_EQ(Bytes(Session().config), live);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Edits reach the parameters before anyone presses OK, so Cancel has to undo real writes and not
// merely drop a working copy.
TEST_F(TraceSettingsSheetTest, CancelAfterEditsRestoresTheTraceParametersByteForByte) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto param = Bytes(Session().param);
    const auto live = Bytes(Session().config);
    OpenSheet([](CUiePropertySheet& sheet) {
        ShowOthers(sheet);
        // The combo and the pre-trigger edit are both changed, so that more than one field would
        // give away an incomplete restore.
        ChooseSampling(sheet, 5);
        TypeInto(Control<QLineEdit>(PageOf<CRtmOthers>(sheet), "c13206"), "100");
        // Tabbing away moves the slider; at init the page already wrote the
        // post-trigger word.
        Key(sheet, Qt::Key_Tab);
        Key(sheet, Qt::Key_Escape);
    });
    EXPECT_EQ(Bytes(Session().param), param);
    EXPECT_EQ(Bytes(Session().config), live);
}

// The working copy does differ from the record here, in PrintTag, but not in anything the change
// test looks at. OK must then ask nothing, keep the 4 samples and leave the record's own PrintTag
// at 3.
TEST_F(TraceSettingsSheetTest, OkWithEditsOnlyOutsideTheChangeTestKeepsTheSamples) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(GiveSamples());
    Session().config.PrintTag = 3; // the Others page's OK writes 0, which is not compared
    const auto param = Bytes(Session().param);
    testsupport::MessageBoxRecorder boxes;
    OpenSheet([](CUiePropertySheet& sheet) {
        ShowOthers(sheet);
        ClickOk(sheet);
    });
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(wavetap::LoadCount(Session().area), 4);
    EXPECT_EQ(Session().config.PrintTag, 3);
    EXPECT_EQ(Bytes(Session().param), param);
}

TEST_F(TraceSettingsSheetTest, AChangeWithSamplesAsksAndCancelKeepsSamplesAndSettings) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(GiveSamples());
    const auto param = Bytes(Session().param);
    const auto live = Bytes(Session().config);
    testsupport::MessageBoxRecorder boxes;
    // Queued before the sheet opens, because the question comes up inside the click on OK and is
    // answered there.
    boxes.QueueAnswer(QMessageBox::Cancel);
    OpenSheet([](CUiePropertySheet& sheet) {
        ShowOthers(sheet);
        ChooseSampling(sheet, 4);
        ClickOk(sheet);
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // Checks the wording as well as the number of boxes, so that some other message cannot stand
    // in for the question about the samples.
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14202));
    EXPECT_EQ(wavetap::LoadCount(Session().area), 4);
    EXPECT_EQ(Bytes(Session().config), live);
    EXPECT_EQ(Bytes(Session().param), param);
}

TEST_F(TraceSettingsSheetTest, AChangeWithSamplesAppliedOnOkDiscardsTheSamples) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(GiveSamples());
    // Set to true beforehand, so that the false expected below shows that discarding the samples
    // also cleared the mark.
    view->Document().SetUnsaved(true);
    testsupport::MessageBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::Ok);
    OpenSheet([](CUiePropertySheet& sheet) {
        ShowOthers(sheet);
        ChooseSampling(sheet, 4);
        ClickOk(sheet);
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(wavetap::LoadCount(Session().area), 0);
    EXPECT_FALSE(view->Document().IsUnsaved());
    // One choice ends up in two places, in different forms: item 4 is stored as index 4 in the
    // record and as 7 in the parameter field smpltsel.
    EXPECT_EQ(Session().config.SamplingIndex, 4);
    EXPECT_EQ(GetField(Session().param, field::smpltsel), 7u);
}

struct CompositionCase {
    const char* name;
    std::int16_t analogCount;
    std::int16_t digitalCount;
    // True when either count differs from the 2 analog and 1 digital that Start writes.
    bool resets;
};

class TraceSettingsCompositionTest : public TraceSettingsSheetTest,
                                     public ::testing::WithParamInterface<CompositionCase> {};

TEST_P(TraceSettingsCompositionTest, ACountChangeResetsGainsAndPositionsAndTakesTheArrangedOffsets) {
    const CompositionCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    // The header holds a second copy of the configuration. Both start equal, so the loop at the
    // end can ask the same of each.
    Session().header.TraceConfig = Session().config;
    // A copy by value: the record itself is rewritten when OK applies the sheet.
    const STraceConfig before = Session().config;
    OpenSheet([&c](CUiePropertySheet& sheet) {
        // On the source page: the composition by its radios and, with it, a
        // new source on slot 1.
        ShowPage<CTraceSourceSel>(sheet);
        QWidget& page = PageOf<CTraceSourceSel>(sheet);
        // The radios are numbered by count: c16100 is one analog channel and c16101 two, while
        // c16136 is one digital channel and c16138 three.
        ASSERT_TRUE(testsupport::ClickButton(page, QStringLiteral("c%1").arg(16099 + c.analogCount)));
        ASSERT_TRUE(testsupport::ClickButton(page, QStringLiteral("c%1").arg(16135 + c.digitalCount)));
        // The new source gives OK a change to apply even in the case with equal counts; without
        // it, that case would only show that nothing happened.
        ASSERT_NO_FATAL_FAILURE(testsupport::ChooseInComboBox(Control<QComboBox>(page, "c13147"), "Speed",
                                                              testsupport::Hand::Mouse));
        ClickOk(sheet);
    });
    EXPECT_EQ(Session().config.AnalogCount, c.analogCount);
    EXPECT_EQ(Session().config.DigitalCount, c.digitalCount);
    EXPECT_EQ(Session().config.SourceIndex[0], 0); // Speed
    for (const STraceConfig* config : {&Session().config, &Session().header.TraceConfig})
        for (int s = 0; s < kTraceSlots; ++s) {
            const auto i = static_cast<std::size_t>(s);
            if (c.resets) {
                // The plot numbers its traces from 1 and the record its slots from 0, so slot 0 is
                // compared with trace 1.
                EXPECT_EQ(config->Offset[i], view->Plot().GetTraceOffset(s + 1)) << s;
                EXPECT_EQ(config->GainIndex[i], 0) << s;
                EXPECT_EQ(config->Position[i], 0) << s;
            } else {
                // With equal counts the values from Start survive, for example gains 3, 4 and 5 on
                // the first three slots, although the source of slot 1 changed.
                EXPECT_EQ(config->GainIndex[i], before.GainIndex[i]) << s;
                EXPECT_EQ(config->Position[i], before.Position[i]) << s;
            }
        }
    if (c.resets) {
        // Guards the comparison with the plot: had the offsets been the same from the start, it
        // would pass without anything having been taken over.
        EXPECT_NE(Session().config.Offset, before.Offset);
    }
}

// From 2 analog and 1 digital, the first row lowers one count and the second raises the other, so
// both directions and both kinds are covered. The last keeps both.
INSTANTIATE_TEST_SUITE_P(Cases, TraceSettingsCompositionTest,
                         ::testing::Values(CompositionCase{"fewerAnalog", 1, 1, true},
                                           CompositionCase{"moreDigital", 2, 3, true},
                                           CompositionCase{"sameCounts", 2, 1, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The page has to read the working copy each time it shows. Filling its labels once at creation
// would pass the first reading and fail the second.
TEST_F(TraceSettingsSheetTest, TheSummaryShowsTheWorkingCopyAfreshEachTimeItIsShown) {
    ASSERT_NO_FATAL_FAILURE(Start());
    std::array<QString, 4> first;
    std::array<QString, 4> again;
    QString unusedKind;
    QString unusedSource;
    OpenSheet([&](CUiePropertySheet& sheet) {
        ShowPage<CRtmChSetCnf>(sheet);
        QWidget& page = PageOf<CRtmChSetCnf>(sheet);
        // Real time: no trigger on any slot, whatever the edges say.
        first = {Control<QLabel>(page, "c13172")->text(), Control<QLabel>(page, "c13174")->text(),
                 Control<QLabel>(page, "c11597")->text(), Control<QLabel>(page, "c11595")->text()};
        unusedKind = Control<QLabel>(page, "c11596")->text();
        unusedSource = Control<QLabel>(page, "c2657")->text();
        // The summary must be left first: clicking the tab of the page already in front would not
        // show it anew.
        ShowOthers(sheet);
        // Written straight into the working copy, behind the page's back, so that only a fresh
        // read can bring the new texts.
        Session().edit.SourceIndex[0] = 0;
        Session().edit.CaptureMode = kCaptureTriggered;
        ShowPage<CRtmChSetCnf>(sheet);
        // Slot 1 now reads Speed, and its edge 1, hidden in real time, reads "Rising edge". The
        // third label is another one than before: c11593, not c11597.
        again = {Control<QLabel>(page, "c13172")->text(), Control<QLabel>(page, "c13174")->text(),
                 Control<QLabel>(page, "c11593")->text(), Control<QLabel>(page, "c11595")->text()};
        Key(sheet, Qt::Key_Escape);
    });
    EXPECT_EQ(first, (std::array<QString, 4>{"Torque", "No trigger", "", "No trigger"}));
    EXPECT_EQ(unusedKind, "Unused");
    EXPECT_EQ(unusedSource, "");
    EXPECT_EQ(again, (std::array<QString, 4>{"Speed", "Rising edge", "Ready", "Low level"}));
}

// The summary's line samples in the trace colours the main file gives by
// default, white and yellow on the light grey cell among them: each stands
// out from its cell.
TEST_F(TraceSettingsSheetTest, EverySummaryLineSampleStandsOutFromItsCell) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The pictures are taken while the sheet is open and examined after it has closed.
    std::array<QImage, kTraceSlots> samples;
    OpenSheet([&samples](CUiePropertySheet& sheet) {
        ShowPage<CRtmChSetCnf>(sheet);
        QWidget& page = PageOf<CRtmChSetCnf>(sheet);
        for (int slot = 0; slot < kTraceSlots; ++slot)
            samples[static_cast<std::size_t>(slot)] =
                Control<QWidget>(page, QStringLiteral("c%1").arg(2671 + slot).toLatin1().constData())
                    ->grab()
                    .toImage();
        Key(sheet, Qt::Key_Escape);
    });
    for (int slot = 0; slot < kTraceSlots; ++slot) {
        const QImage& sample = samples[static_cast<std::size_t>(slot)];
        ASSERT_FALSE(sample.isNull()) << slot;
        // One column through the middle is enough for a line that crosses the sample from side to
        // side; its topmost pixel stands for the bare cell.
        const int x = sample.width() / 2;
        const int cell = qGray(sample.pixel(x, 0));
        // Keeps the largest grey difference found anywhere in the column, so neither the height
        // nor the thickness of the line matters.
        int strongest = 0;
        for (int y = 0; y < sample.height(); ++y)
            strongest = std::max(strongest, std::abs(qGray(sample.pixel(x, y)) - cell));
        // The scale runs from 0 to 255. On a cell of grey 192, say, white (255) differs by 63 and
        // yellow (215) by 23, so neither would pass by its fill alone.
        EXPECT_GE(strongest, 64) << "trace " << slot + 1;
    }
}

struct PreTriggerCase {
    const char* name;
    // Goes into the main file as Scope_Trig_DataNum.
    int triggerSamples;
    int postTrigger;   // in the record when the sheet opens
    const char* typed; // nullptr: nothing typed
    // Two less than the trigger samples in each row, as 498 for 500.
    int shownMaximum;
    int shownBefore; // P shown at first
    int shownAfter;  // P in the edit after typing
    // One where the typed number lies outside 0 to the maximum and is pulled back, otherwise none.
    int boxes;
    // The maximum less the P that is shown when OK is pressed.
    int postAfterOk;
};

class TraceSettingsPreTriggerTest : public TraceSettingsSheetTest,
                                    public ::testing::WithParamInterface<PreTriggerCase> {};

TEST_P(TraceSettingsPreTriggerTest, PreAndPostTriggerCountsFollowTheSampleCount) {
    const PreTriggerCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start("Scope_Trig_DataNum=" + std::to_string(c.triggerSamples) + "\n"));
    // Record and parameters get the same count, so the sheet opens on a consistent pair, and the
    // end of the test can ask for the same agreement again.
    Session().config.PostTrigger = static_cast<std::int16_t>(c.postTrigger);
    wavetap::SetField(Session().param, field::psttrg, static_cast<std::uint32_t>(c.postTrigger));
    // No row expects -1, so a value that was never read cannot pass for a result.
    int maximum = -1;
    int before = -1;
    int after = -1;
    int slider = -1;
    testsupport::MessageBoxRecorder boxes;
    OpenSheet([&](CUiePropertySheet& sheet) {
        ShowOthers(sheet);
        QWidget& page = PageOf<CRtmOthers>(sheet);
        auto* edit = Control<QLineEdit>(page, "c13206");
        maximum = Control<QLabel>(page, "c2673")->text().toInt();
        before = edit->text().toInt();
        if (c.typed != nullptr) {
            TypeInto(edit, c.typed);
            // Leaving the edit is what makes the page take the number over, pull it into range and
            // move the slider; the readings below come after that.
            Key(sheet, Qt::Key_Tab);
        }
        // Read in the rows without typing too, where it has to equal the first reading.
        after = edit->text().toInt();
        slider = Control<QSlider>(page, "c13205")->value();
        ClickOk(sheet);
    });
    EXPECT_EQ(maximum, c.shownMaximum);
    EXPECT_EQ(before, c.shownBefore);
    EXPECT_EQ(after, c.shownAfter);
    EXPECT_EQ(slider, c.shownAfter);
    EXPECT_EQ(static_cast<int>(boxes.Boxes().size()), c.boxes);
    EXPECT_EQ(Session().config.PostTrigger, c.postAfterOk);
    EXPECT_EQ(GetField(Session().param, field::psttrg), static_cast<std::uint32_t>(c.postAfterOk));
}

// Pre and post counts add up to the maximum. With 500 samples that is 498, so a post count of 99
// shows 399 before the trigger, and typing 498 leaves 0 after it. Typing 600 is cut to 498 and -5
// is raised to 0, each with one message. A record holding 700 is cut to 498 silently when the
// sheet opens, which shows 0 before, and OK stores the 498.
INSTANTIATE_TEST_SUITE_P(
    Cases, TraceSettingsPreTriggerTest,
    ::testing::Values(PreTriggerCase{"defaultSplit", 500, 99, nullptr, 498, 399, 399, 0, 99},
                      PreTriggerCase{"allBefore", 500, 99, "498", 498, 399, 498, 0, 0},
                      PreTriggerCase{"noneBefore", 500, 99, "0", 498, 399, 0, 0, 498},
                      PreTriggerCase{"tooManyClamped", 500, 99, "600", 498, 399, 498, 1, 0},
                      PreTriggerCase{"negativeClamped", 500, 99, "-5", 498, 399, 0, 1, 498},
                      PreTriggerCase{"postAboveMaximumCut", 500, 700, nullptr, 498, 0, 0, 0, 498},
                      PreTriggerCase{"shortCapture", 300, 99, nullptr, 298, 199, 199, 0, 99},
                      PreTriggerCase{"shortCaptureClamped", 300, 99, "400", 298, 199, 298, 1, 0},
                      PreTriggerCase{"longCapture", 1000, 99, "700", 998, 899, 700, 0, 298}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
