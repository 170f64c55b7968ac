// The parameter editor view against the drive simulator over a
// pseudo-terminal: a set read from a drive into a new document, edited and
// written back lands in the drive's registers as mbpoll reads them; the
// checks before a write refuse as they should; refused parameters are
// reported; the drive's parameters are initialised.
#include "ChildFrame.h"
#include "ComboBoxChoice.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "DocTemplate.h"
#include "ErrorTexts.h"
#include "FileCloseDlg.h"
#include "FileDialog.h"
#include "FileNewDlg.h"
#include "FlexGrid.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "MbpollRun.h"
#include "ModelCatalogue.h"
#include "ParaSet.h"
#include "ParaSetHandles.h"
#include "PrmChartEditPage.h"
#include "PrmDocTemplate.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"
#include "PrmEditorTest.h"
#include "PrmMaruMSelectFuncDlg.h"
#include "PrmOptionDlgs.h"
#include "PrmTestSupport.h"
#include "ResultCodes.h"
#include "SdpEditDoc.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using prmtest::Address;
using prmtest::EntryNumber;
using prmtest::OnModal;
using prmtest::Param;
using testsupport::ClickButton;
using testsupport::MessageBoxRecorder;
using testsupport::TypeInto;

namespace {

// mbpoll reads `count` 32-bit parameters from `address` on `station`.
std::map<int, std::string> MbpollRead(const std::string& device, int address, int count, int station = 1) {
    // The options name the slave address, 32-bit integers in the holding registers with the high
    // word first, the number of values and the start reference. The values come back as text keyed
    // by register address, so callers look them up with Address(group, number).
    const linktest::MbpollRun run =
        linktest::Mbpoll(device,
                         "-a " + std::to_string(station) + " -t 4:int -B -c " + std::to_string(count) +
                             " -r " + std::to_string(address),
                         "");
    // A failed run is recorded but does not end the test, and the map is still returned, perhaps
    // empty. Callers therefore test count() before at(), so that a missing value compares as an
    // empty string instead of throwing.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.values;
}

// The fixture of these tests. SetUp starts the editor but opens no document: a test first calls
// OpenFromDrive, OpenNewDoc or FileNew, because Edit and the read and write helpers work through
// doc and view. The void helpers use ASSERT macros, which leave just the helper itself, so a
// caller that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
struct PrmEditViewDrive : prmtest::EditorTest {
    void SetUp() override {
        prmtest::EditorTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartEditor());
    }

    // Entries 1 and 3 of the table: stations 1 and 3, drives of one model.
    void StartDrivesOneAndThree() {
        // The simulator has to answer on station 3 before entry 3 of the connection table is
        // pointed at it.
        ASSERT_NO_FATAL_FAILURE(StartSimulator(0, "QA100", {{3, "QA100"}}));
        CConnectedSetData table;
        stConnectedSet third{1, 3, {0, 0}, 0, {}};
        // This name appears in the drive box as "No. 3[  3] Axis 3". The last test chooses the
        // entry by that text, so the two must change together.
        std::strcpy(third.name, "Axis 3");
        // The table is read, changed in one entry and written back. Without the read, the write
        // would go out from a table object that had not been loaded with the other entries.
        ASSERT_EQ(table.readData(), 0);
        ASSERT_EQ(table.setConntectionInf(3, &third, 0), 0);
        ASSERT_EQ(table.writeData(), 0);
    }
    // A new document read from connection entry 1 (a drive of model kind 0), shown.
    void OpenFromDrive() {
        // The kind the new-set command takes from its source dialog.
        theApp.SetFileKind(0);
        // The file kind has to be set before this call, since the new document is made for the
        // kind that is current at that moment.
        ASSERT_NO_FATAL_FAILURE(OpenNewDoc());
        ASSERT_EQ(theApp.GetDocTemplates().front()->GetDocuments().size(), 1u);
        // The tests that follow check station 1 for what was written, so a document opened on
        // another entry has to fail here.
        ASSERT_EQ(view->GetConnectionEntry(), 1);
    }
    // Edits P<group>.<number> through the chart page as the value entry does.
    void Edit(int group, int number, double value) {
        // UpdateLinkedParameters is given just the value and acts on the page's current row, so
        // the row must be chosen first.
        CPrmChartEditPage* page = view->ChartPage();
        page->SetCurrentRow(EntryNumber(Set(), group, number));
        page->UpdateLinkedParameters(value);
        // An edit that was limited or turned down stops the test here instead of misleading later
        // checks. The unary plus gives the macro a copy of the field instead of a reference into
        // the record.
        ASSERT_EQ(+Param(Set(), group, number)->value, value);
    }
    // Runs a main-window command from its menu, as a person does.
    static ::testing::AssertionResult Run(int command) {
        return testsupport::RunCommand(*theApp.GetMainWnd(), command);
    }
    // File New on the tab of `servoType`, function "parameter set"; the new
    // document becomes doc and view.
    void FileNew(int servoType) {
        // The answer is set up before the command runs: a modal dialog keeps Run from returning
        // until it is closed, so the clicks have to come from this callback.
        OnModal<CUieFileNewDlg> choose([servoType](CUieFileNewDlg& dialog) {
            auto* tabs = dialog.findChild<QTabBar*>(QStringLiteral("c11367"));
            // The servo type serves directly as the tab index, so type 1 is the second tab.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(servoType).center());
            auto* functions = dialog.findChild<QListWidget*>(QStringLiteral("c11001"));
            // Item rectangles are in viewport coordinates, hence the click goes to the viewport
            // and not to the list widget itself.
            QTest::mouseClick(functions->viewport(), Qt::LeftButton, {},
                              functions->visualItemRect(functions->item(0)).center());
            EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
        });
        ASSERT_TRUE(Run(cmd::FileNew));
        // Fails when the command ran but the dialog did not come up, which the command's own
        // result would not show.
        ASSERT_TRUE(choose.Done());
        ASSERT_FALSE(theApp.GetDocTemplates().front()->GetDocuments().empty());
        // The newest document is the last in the list. This matters when an earlier one is still
        // open, as when a test calls FileNew twice.
        doc = qobject_cast<CPrmEditDoc*>(theApp.GetDocTemplates().front()->GetDocuments().back());
        ASSERT_NE(doc, nullptr);
        view = qobject_cast<CPrmEditView*>(doc->GetViews().front());
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
    }
    // The chart page's read button, the read options accepted as offered.
    void ReadWithTheButton() {
        // Like the other dialog answers, this must exist before the button is clicked, because the
        // click returns after the dialog has been closed.
        OnModal<CFuncReadSel> accept(
            [](CFuncReadSel& dialog) { EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok)); });
        ASSERT_TRUE(ClickButton(*view->ChartPage(), QStringLiteral("c2594")));
        EXPECT_TRUE(accept.Done());
    }
    // The chart page's write button with the write mode of radio `radio`.
    void WriteWithTheButton(const char* radio) {
        // The tests use two modes: c2598 sends the changed parameters and c2597 the enabled option
        // groups. The write may ask questions or report before the click returns, so a test that
        // expects message boxes creates its MessageBoxRecorder before calling this helper.
        OnModal<CfncWrtSel> choose([radio](CfncWrtSel& dialog) { ChooseWriteMode(dialog, radio); });
        ASSERT_TRUE(ClickButton(*view->ChartPage(), QStringLiteral("c2595")));
        EXPECT_TRUE(choose.Done());
        // A write waits for a connection check on the line to end, and the
        // check runs again once the write is over.
        EXPECT_TRUE(QTest::qWaitFor([] { return theApp.GetMainWnd()->IsConnectionCheckAllowed(); },
                                    testsupport::kHungTestMs));
    }
    // Clicks the write mode's radio button, then OK.
    static void ChooseWriteMode(QDialog& dialog, const char* radio) {
        auto* button = dialog.findChild<QRadioButton*>(QString::fromLatin1(radio));
        ASSERT_NE(button, nullptr) << radio;
        QTest::mouseClick(button, Qt::LeftButton);
        // If the click had missed, OK would start a write in whichever mode was selected before,
        // and the test would check the wrong one.
        EXPECT_TRUE(button->isChecked()) << radio;
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
    }
    // Keeps the texts in the order the boxes were shown. Comparing the whole list therefore also
    // catches a box too many, one too few or two in the wrong order.
    static QStringList Texts(const MessageBoxRecorder& boxes) {
        QStringList texts;
        for (const auto& box : boxes.Boxes())
            texts << box.text;
        return texts;
    }
};

} // namespace

// Every set refers to the application's one transfer buffer by the same
// handle; closing one document must leave it to the others.
TEST_F(PrmEditViewDrive, TheTransferBufferOutlivesEverySetButTheLast) {
    // Both sets are handed the application's one transfer buffer, as documents hand it.
    const std::span<char> appBuffer(theApp.GetTransferBuffer(), CTovrelApp::kTransferBufferSize);
    // Neither set owns the buffer: both get a span over the same application memory. What is
    // tested is how long the handle to it stays valid.
    auto first = std::make_unique<CPrmDataSet>(0, appBuffer);
    auto second = std::make_unique<CPrmDataSet>(0, appBuffer);
    ASSERT_EQ(first->NewDefaultSet(0), 0);
    ASSERT_EQ(second->NewDefaultSet(0), 0);
    const std::uint32_t handle = second->Record()->transferBuffer;
    // Two sets without a buffer would both hold zero and pass the comparison below, so zero is
    // ruled out first.
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(+first->Record()->transferBuffer, handle);
    void* const buffer = cindral::ResolveParaBlock(handle, cindral::kTransferBufferBytes);
    ASSERT_NE(buffer, nullptr);

    first.reset();
    // The pointer must be the same one as before, not just any non-null one: the second set's
    // record still holds this handle.
    EXPECT_EQ(cindral::ResolveParaBlock(handle, cindral::kTransferBufferBytes), buffer)
        << "the remaining set lost its transfer buffer";
    second.reset();
    // Asking for a single byte shows that the handle itself is gone. With the full size, a null
    // could also mean that the block was too small.
    EXPECT_EQ(cindral::ResolveParaBlock(handle, 1), nullptr);
}

TEST_F(PrmEditViewDrive, ASetReadEditedAndWrittenBackLandsInTheDrive) {
    // The value is planted before the document opens and differs from 3000, the value this
    // parameter has in an untouched drive. Finding 2500 in the set proves that it came over the
    // line.
    SetDriveValue(1, 1, 43, 2500);
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    EXPECT_EQ(+Param(Set(), 1, 43)->value, 2500.0);
    const int row = EntryNumber(Set(), 1, 43);
    // Column 4 of the grid holds the value as text. Column 1, checked further down, holds the mark
    // of an edited entry.
    EXPECT_EQ(view->ChartPage()->Grid()->GetTextMatrix(row, 4), QStringLiteral("2500"));

    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    // A negative value too large for 16 bits: -100000 is 0xFFFE7960, so the registers hold 0xFFFE
    // and 0x7960. A lost sign, a dropped high word or swapped words would show when mbpoll reads
    // it.
    ASSERT_NO_FATAL_FAILURE(Edit(1, 24, -100000));
    EXPECT_EQ(view->ChartPage()->Grid()->GetTextMatrix(row, 4), QStringLiteral("1234"));
    EXPECT_EQ(view->ChartPage()->Grid()->GetTextMatrix(row, 1), QStringLiteral("△"));
    {
        MessageBoxRecorder boxes; // OK to the confirmation
        ASSERT_NO_FATAL_FAILURE(WriteWithTheButton("c2598"));
        // The confirmation is the one box expected. A report would add a second text to the list.
        EXPECT_EQ(Texts(boxes), QStringList{platform::resString(19047u)}) << "no report when all was written";
    }
    EXPECT_FALSE(Set().HasPendingEntries());

    // The program has to let go of the serial port before mbpoll opens the same device, or two
    // masters would share one line.
    drivecall::ClosePort();
    const auto values = MbpollRead(simulator->PortPath(), Address(1, 43), 1);
    EXPECT_EQ(values.count(Address(1, 43)) ? values.at(Address(1, 43)) : "", "1234");
    const auto offset = MbpollRead(simulator->PortPath(), Address(1, 24), 1);
    EXPECT_EQ(offset.count(Address(1, 24)) ? offset.at(Address(1, 24)) : "", "-100000");
}

TEST_F(PrmEditViewDrive, EachCheckBeforeAWriteRefusesAsItShould) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    // Three of the cases below alter or break this parameter through the pointer that the lookup
    // returns, so it has to exist.
    ASSERT_NE(findParaByCode(Set().Record(), "691"), nullptr);
    const auto original = std::make_unique<SPrdPara_Data>();
    // A byte copy of the whole record, values and change marks included. Each case starts from it,
    // so damage done by one case does not reach the next.
    std::memcpy(static_cast<void*>(original.get()), Set().Record(), sizeof(SPrdPara_Data));
    // Each case spoils one condition, queues the answers and lists the boxes expected. The first
    // four lists lack the confirmation, text 19047: the ROM, model and reply checks stop the write
    // before that question is asked. The third and fourth cases queue no answer, and the last one
    // gets through the checks and cancels at the confirmation itself.
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::vector<QMessageBox::StandardButton> answers;
        QStringList shown;
    } cases[] = {
        {"another ROM version, checked and refused",
         [this] {
             // The ROM comparison is switched on for this case and off again at the end of the
             // round, since the setting lives in the ini file and the record copy cannot restore
             // it.
             ASSERT_TRUE(WriteMainIniInt("RomCheck", "Servo0", 1));
             char* rom = std::strstr(Set().Record()->modelText, "A112");
             ASSERT_NE(rom, nullptr) << Set().Record()->modelText;
             // Exactly four characters are replaced in place, without a terminator, so the text
             // after the version stays as it was.
             std::memcpy(rom, "A099", 4);
         },
         {QMessageBox::Cancel},
         {platform::resString(43023u)}},
        {"another model, refused",
         [this] { findParaByCode(Set().Record(), "691")->value = 999; },
         {QMessageBox::Cancel},
         {platform::resString(43024u)}},
        {"a set without its model parameter",
         [this] { findParaByCode(Set().Record(), "691")->code[2] = 'X'; },
         {},
         {platform::resString(10997u)}},
        {"a drive that does not answer",
         [this] { simulator->SetOffline(1, true); },
         {},
         {platform::resString(14963u)}},
        {"the confirmation cancelled", [] {}, {QMessageBox::Cancel}, {platform::resString(19047u)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: restoring the record wipes the edit of the previous round, so the
        // edit is made again, and the case's change comes last so that it is in place when the
        // write starts.
        std::memcpy(static_cast<void*>(Set().Record()), original.get(), sizeof(SPrdPara_Data));
        ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
        c.arrange();
        {
            MessageBoxRecorder boxes;
            // Answers are used in the order they were queued. A box with no answer left gets OK,
            // so a refusal has to be queued explicitly.
            for (auto answer : c.answers)
                boxes.QueueAnswer(answer);
            ASSERT_NO_FATAL_FAILURE(WriteWithTheButton("c2598"));
            EXPECT_EQ(Texts(boxes), c.shown);
        }
        // The offline state and the ROM setting lie outside the copied record, so both are reset
        // after each case, whichever one had changed them.
        simulator->SetOffline(1, false);
        ASSERT_TRUE(WriteMainIniInt("RomCheck", "Servo0", 0));
        // The set holds 1234 at this point, so 3000 in the drive shows that the pending edit was
        // not sent.
        EXPECT_EQ(DriveValue(1, 1, 43), 3000) << "nothing was written";
        EXPECT_TRUE(theApp.GetMainWnd()->IsConnectionCheckAllowed()) << "the connection check runs again";
    }
}

TEST_F(PrmEditViewDrive, AModelDifferenceTheUserAcceptsIsWrittenWithTheMismatchFlag) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    // The same difference as in the refused case above, but here the recorder answers OK to it.
    findParaByCode(Set().Record(), "691")->value = 999;
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    MessageBoxRecorder boxes; // OK to both questions
    ASSERT_NO_FATAL_FAILURE(WriteWithTheButton("c2598"));
    // The model question has to come first and the confirmation second. Accepting the first does
    // not skip the other.
    EXPECT_EQ(Texts(boxes), (QStringList{platform::resString(43024u), platform::resString(19047u)}));
    // The accepted difference is remembered in the set's record, not just passed over for this one
    // write.
    EXPECT_EQ(+Set().Record()->modelMismatch, 1);
    EXPECT_EQ(DriveValue(1, 1, 43), 1234);
}

TEST_F(PrmEditViewDrive, ParametersTheDriveRefusesAreReported) {
    // The access rights are widened before the document opens. Otherwise a missing right could
    // keep a parameter from being sent, and the report would not come from the drive's own
    // refusal.
    g_bParaAuthority1 = true;
    g_bParaAuthority2 = true; // every parameter is the user's: only the drive refuses
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    ASSERT_NO_FATAL_FAILURE(Edit(1, 44, 1234));
    // A value beyond the drive's range, as a file from elsewhere may hold.
    Param(Set(), 1, 43)->value = 6000;
    // Assigning the value directly passes by the page's editing, so the change mark has to be set
    // by hand. Without it this write mode would not send the entry.
    Param(Set(), 1, 43)->changed = 1;
    Param(Set(), 3, 99)->changed = 1; // read-only on the drive
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(WriteWithTheButton("c2598"));
    // The first box is the confirmation and the second the report. The count is asserted because
    // the next check indexes the second one.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text.toStdString(), std::string("Parameter write done!\n\n"
                                                               "The following parameters write failed:\n"
                                                               "Parameter P1.43 write error!\n"
                                                               "Parameter P3.99 has no write permission!\n"));
    EXPECT_EQ(DriveValue(1, 1, 44), 1234) << "the rest was written";
    EXPECT_EQ(DriveValue(1, 1, 43), 3000);
    // The refused entries keep their change marks, so the user can correct them and write again.
    EXPECT_TRUE(Set().HasPendingEntries());
}

TEST_F(PrmEditViewDrive, AWriteCancelledInTheProgressDialogReportsWhatWasWritten) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    // Entries are numbered from 1. Marking all of them makes the write long enough to be stopped
    // part way, and leaves enough unwritten entries for the report to be cut.
    for (int i = 1; i <= Set().GetEntryCount(); ++i)
        Set().GetEntry(i)->changed = 1;
    MessageBoxRecorder boxes;
    {
        // The callback gets the progress dialog while the transfer is under way and presses c2,
        // the button that cancels it.
        prmtest::HeldTransfer cancel(*simulator, prmtest::Touching(), [](CUieProgressDlg& dialog) {
            EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no wait cursor over the dialog";
            EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2")));
        });
        ASSERT_NO_FATAL_FAILURE(WriteWithTheButton("c2598"));
        EXPECT_TRUE(cancel.Done());
    }
    const int written = Set().Record()->writtenCount;
    // The two bounds together show that the cancel fell in the middle: zero would mean that
    // nothing had been sent, the full count that the cancel had no effect.
    EXPECT_GT(written, 0);
    EXPECT_LT(written, Set().GetEntryCount());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    // The expected text is built from the count in the record, so the number shown to the user has
    // to agree with what the set recorded.
    const QString head = QString::asprintf("Parameter writing has been canceled! A total of %d parameters "
                                           "are written\n\nThe following parameters write "
                                           "failed:\n",
                                           written);
    EXPECT_TRUE(boxes.Boxes()[1].text.startsWith(head)) << boxes.Boxes()[1].text.toStdString();
    EXPECT_TRUE(boxes.Boxes()[1].text.endsWith(QStringLiteral("...\n"))) << "the rest is cut";
    EXPECT_TRUE(Set().HasPendingEntries());
    EXPECT_TRUE(theApp.GetMainWnd()->IsConnectionCheckAllowed()) << "the connection check runs again";
}

TEST_F(PrmEditViewDrive, APortThatCannotBeOpenedIsNamedOnEveryRoadToTheDrive) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    SCommSetting setting;
    // The current settings are read first so that just the port differs. The failure then comes
    // from opening the port and not from some other setting.
    ASSERT_EQ(getCommSetting(&setting), 0);
    setting.port = "/dev/quillmark-absent-port";
    ASSERT_EQ(setCommSetting(&setting), 0);
    // Clicks a button of the chart page and answers the dialog it opens. It is shared by the three
    // roads that start at a button, while the fourth calls the view directly.
    const auto clickWhenShown = [this](const char* button, std::function<void(QDialog&)> answer) {
        OnModal<QDialog> options(std::move(answer));
        EXPECT_TRUE(ClickButton(*view->ChartPage(), QString::fromLatin1(button)));
        EXPECT_TRUE(options.Done());
    };
    const auto clickOk = [](QDialog& d) { EXPECT_TRUE(ClickButton(d, QDialogButtonBox::Ok)); };
    const QString portText = QStringLiteral("The communication port cannot be opened");
    // Each road lists the questions asked before the port is opened. Initialise asks one, so two
    // boxes are expected there; the others ask none and show one box.
    const struct {
        const char* name;
        std::function<void()> act;
        QStringList before; // the questions on the way
    } roads[] = {
        {"Read", [&] { clickWhenShown("c2594", clickOk); }, {}},
        {"Write", [&] { clickWhenShown("c2595", [](QDialog& d) { ChooseWriteMode(d, "c2598"); }); }, {}},
        {"Initialise", [&] { clickWhenShown("c2596", clickOk); }, {platform::resString(15490u)}},
        {"the model check of a write at close",
         [&] {
             // A write at close makes this check without the chart page's button. It has to return
             // false and report the port itself.
             int mismatch = 0;
             EXPECT_FALSE(view->ModelCheck(&mismatch, 1));
         },
         {}},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        MessageBoxRecorder boxes;
        road.act();
        const QStringList shown = Texts(boxes);
        // Asserted, because back() on an empty list below would be invalid.
        ASSERT_EQ(shown.size(), road.before.size() + 1) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shown.mid(0, road.before.size()), road.before);
        EXPECT_TRUE(shown.back().startsWith(portText)) << shown.back().toStdString();
    }
    // One of the roads is a read, so this also shows that a failed read does not overwrite the
    // edited value.
    EXPECT_EQ(+Param(Set(), 1, 43)->value, 1234.0) << "the set is as it was";
    EXPECT_EQ(DriveValue(1, 1, 43), 3000) << "nothing was written";
}

TEST_F(PrmEditViewDrive, ReadingTakesTheDrivesValuesIntoTheTable) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    // Changed after the document was opened, so the set still holds the old value and only a new
    // read can bring in 777.
    SetDriveValue(1, 1, 43, 777);
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(ReadWithTheButton());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(+Param(Set(), 1, 43)->value, 777.0);
    EXPECT_EQ(view->ChartPage()->Grid()->GetTextMatrix(EntryNumber(Set(), 1, 43), 4), QStringLiteral("777"));
}

TEST_F(PrmEditViewDrive, InitialisingTheDriveResetsItAndOptionallyTheSet) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    // The drive is reset in both rounds. The flag decides whether the set follows: with false it
    // keeps 4321, with true it takes 3000.
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply);
        // The drive and the set get different values, neither of them 3000, so a reset on either
        // side can be told from a value that was left alone.
        SetDriveValue(1, 1, 43, 1234);
        Param(Set(), 1, 43)->value = 4321;
        MessageBoxRecorder boxes;
        EXPECT_EQ(view->InitialiseDriveParameters(apply), cindral::kInitialised);
        // The question comes first and the message that it is done second. The recorder answers OK
        // to both.
        EXPECT_EQ(Texts(boxes), (QStringList{platform::resString(15490u), platform::resString(15150u)}));
        EXPECT_EQ(DriveValue(1, 1, 43), 3000);
        EXPECT_EQ(+Param(Set(), 1, 43)->value, apply ? 3000.0 : 4321.0);
    }
    MessageBoxRecorder boxes;
    // With the question cancelled the drive must keep 1234, even though the call asks for the set
    // to be reset too.
    boxes.QueueAnswer(QMessageBox::Cancel);
    SetDriveValue(1, 1, 43, 1234);
    EXPECT_EQ(view->InitialiseDriveParameters(true), cindral::kCancelled);
    EXPECT_EQ(DriveValue(1, 1, 43), 1234);
}

// A drive that does not answer, or refuses, is not initialised: the box
// says why, and neither the drive nor the set changes.
TEST_F(PrmEditViewDrive, AnInitialisationThatDoesNotHappenSaysWhyAndChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    // The drive answers a refusal with a status of 0x8000 plus the reason. The view returns the
    // reason as a negative number, so 0x8011 comes back as -17.
    constexpr int kInitCommand = 25;
    constexpr int kRefusalReason = 17; // status 0x8011
    const struct {
        const char* name;
        std::function<void()> arrange;
        int code;
    } cases[] = {
        {"a drive that does not answer", [this] { simulator->SetOffline(1, true); }, cindral::kNoReply},
        {"a drive that refuses",
         [this] { ASSERT_TRUE(simulator->RefuseTrialCode(1, kInitCommand, 0x8000 + kRefusalReason)); },
         -kRefusalReason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetDriveValue(1, 1, 43, 1234);
        Param(Set(), 1, 43)->value = 4321;
        c.arrange();
        MessageBoxRecorder boxes;
        // The call asks for the set to be reset as well, so the check on 4321 below shows that a
        // failed initialisation does not go on to the set.
        EXPECT_EQ(view->InitialiseDriveParameters(true), c.code);
        // The text is looked up for the same code that the call returns, so the box and the result
        // have to name the same cause.
        EXPECT_EQ(Texts(boxes), (QStringList{platform::resString(15490u),
                                             QString::fromStdString(cindral::ErrorText(c.code, false))}));
        // Both hindrances are lifted after each case, so the drive answers again and accepts the
        // command when the next one starts. A status of 0 ends the refusal.
        simulator->SetOffline(1, false);
        ASSERT_TRUE(simulator->RefuseTrialCode(1, kInitCommand, 0));
        EXPECT_EQ(DriveValue(1, 1, 43), 1234);
        EXPECT_EQ(+Param(Set(), 1, 43)->value, 4321.0);
    }
}

TEST_F(PrmEditViewDrive, WithNoDriveChosenNothingIsWrittenAndNothingReportedAsDone) {
    CConnectedSetData table;
    ASSERT_EQ(table.readData(), 0);
    // Entry 0 stands for no drive. It has to be stored before the document opens, because the
    // window takes its connection entry from the table then.
    table.setConnectionNo(0);
    ASSERT_EQ(table.writeData(), 0);
    // OpenFromDrive cannot be used here, as it asserts that the window is on entry 1.
    ASSERT_NO_FATAL_FAILURE(OpenNewDoc());
    ASSERT_EQ(view->GetConnectionEntry(), 0);
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    // A stale error status from before must not be mistaken for a result of this write. If it
    // were, a report of failed parameters would show up beside the one expected text.
    Param(Set(), 1, 44)->writeStatus = cindral::kOutOfRange; // left by an earlier write
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(WriteWithTheButton("c2598"));
    EXPECT_EQ(Texts(boxes), QStringList{platform::resString(14963u)});
    // Station 1 is still there and answering, so the unchanged value shows that the write did not
    // fall back to it.
    EXPECT_EQ(DriveValue(1, 1, 43), 3000);
}

TEST_F(PrmEditViewDrive, TheProgramOpensAParameterFileInTheEditor) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    const QString path = QString::fromStdString(folder.FilePath("axis.FPD"));
    ASSERT_TRUE(doc->DoSave(path, false));
    // The members doc and view still point to the closed document. The rest of the test uses just
    // the pointers obtained from the reopened file.
    doc->OnCloseDocument();
    QApplication::processEvents();

    CUieDocument* opened = theApp.OpenDocumentFile(path);
    ASSERT_NE(opened, nullptr);
    QApplication::processEvents();
    auto* editor = qobject_cast<CPrmEditView*>(opened->GetViews().front());
    ASSERT_NE(editor, nullptr);
    CPrmEditDoc* paramDoc = editor->GetParamDocument();
    // The row is looked up in the reopened set, since that is the set the new window's grid shows.
    const int row = EntryNumber(*paramDoc->GetDataSet(), 1, 43);
    EXPECT_EQ(editor->ChartPage()->Grid()->GetTextMatrix(row, 4), QStringLiteral("1234"));
}

TEST_F(PrmEditViewDrive, FileNewGivesTheNewSetTheModelTextOfItsKind) {
    // The ini file is reduced to one enabled servo type before File New runs, so that tab 0 of the
    // dialog belongs to it.
    ASSERT_TRUE(WriteMainIniInt("ServoType", "NumOfServo", 1));
    ASSERT_TRUE(WriteMainIniString("ServoType", "Servo0", "QS700"));
    ASSERT_TRUE(WriteMainIniInt("EnableServo", "Servo0", 1));
    ASSERT_TRUE(WriteMainIniInt("SrvFunction", "Servo00", 2));
    ASSERT_NO_FATAL_FAILURE(FileNew(0));
    ASSERT_EQ(theApp.GetDocTemplates().front()->GetDocuments().size(), 1u);
    CPrmEditDoc* created = doc;
    char expected[260] = {};
    ASSERT_EQ(getKindName(0, theApp.GetFileKind(), 49, expected), 0);
    EXPECT_STREQ(created->GetDataSet()->Record()->romText, expected);
    // Two empty strings would also be equal, so the expected text must have some content for the
    // comparison above to count.
    EXPECT_STRNE(expected, "");
}

TEST_F(PrmEditViewDrive, TheWriteButtonWritesInTheChosenMode) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    // The recorder has to be in place before the click, because the confirmation appears during
    // the write.
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(WriteWithTheButton("c2598"));
    EXPECT_EQ(Texts(boxes), QStringList{platform::resString(19047u)}) << "the changed parameters";
    EXPECT_EQ(DriveValue(1, 1, 43), 1234);
}

// The group a person ticks in Select Groups is the group a write of the
// enabled option groups sends: P1.51 (second group) reaches the drive, P1.43
// (first group) does not.
TEST_F(PrmEditViewDrive, TheGroupTickedInSelectGroupsIsTheGroupTheWriteSends) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    // The new value is chosen to differ from whatever the drive holds: 3000 gives 1234, while 1234
    // would give 1235. If P1.43 were sent by mistake, the last check could not miss it.
    const std::int32_t before = DriveValue(1, 1, 43);
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, before == 1234 ? 1235 : 1234));
    ASSERT_NO_FATAL_FAILURE(Edit(1, 51, 20));
    {
        OnModal<CPrmMaruMSelectFuncDlg> tick([](CPrmMaruMSelectFuncDlg& dialog) {
            auto* all = dialog.findChild<QCheckBox*>(QStringLiteral("c2557"));
            // A click toggles the box, so it is made just when the box is ticked. Clicking
            // regardless could turn all groups back on.
            if (all->isChecked()) {
                EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2557")));
            }
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("c2374"));
            for (int row = 0; row < list->count(); ++row) {
                const bool wanted = list->item(row)->text() == QStringLiteral("P1 Gain、Filter Setting");
                // A row is clicked when its tick differs from what is wanted: an unwanted tick is
                // removed, the wanted one is set if missing, and the other rows are left alone.
                // Whatever was ticked before, one group remains.
                if ((list->item(row)->checkState() == Qt::Checked) != wanted) {
                    EXPECT_TRUE(testsupport::ClickCheckItem(*list, row));
                }
            }
            EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
        });
        ASSERT_TRUE(ClickButton(*view->ChartPage(), QStringLiteral("c2605")));
        ASSERT_TRUE(tick.Done());
    }
    EXPECT_FALSE(doc->IsAllGroups());
    // The flags are in group order, so the first group is off and the second, which holds P1.51,
    // is on.
    EXPECT_EQ(std::vector<int>(doc->GetOptionFlags().begin(), doc->GetOptionFlags().begin() + 2),
              (std::vector<int>{0, 1}));
    {
        MessageBoxRecorder boxes;
        ASSERT_NO_FATAL_FAILURE(WriteWithTheButton("c2597"));
    }
    drivecall::ClosePort();
    const auto gain = MbpollRead(simulator->PortPath(), Address(1, 51), 1);
    EXPECT_EQ(gain.count(Address(1, 51)) ? gain.at(Address(1, 51)) : "", "20");
    // P1.43 was edited and is pending, yet this mode goes by group, so mbpoll has to find the old
    // value.
    const auto basic = MbpollRead(simulator->PortPath(), Address(1, 43), 1);
    EXPECT_EQ(basic.count(Address(1, 43)) ? basic.at(Address(1, 43)) : "", std::to_string(before));
}

TEST_F(PrmEditViewDrive, AWriteAtCloseChecksTheDriveItWritesTo) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    // With the file side clean, the closing dialog is there just for the values still pending for
    // the drive.
    doc->SetModifiedFlag(false); // only the drive waits
    findParaByCode(Set().Record(), "691")->value = 999;
    // Cancel comes first because it leaves the drive and the pending edit untouched. After OK the
    // edit has been written and there would be nothing left to refuse.
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        OnModal<CUieFileCloseDlg> writeOnly(
            [](CUieFileCloseDlg& dialog) { EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c1"))); });
        MessageBoxRecorder boxes;
        boxes.QueueAnswer(answer);
        // Called directly instead of closing the window, so the document survives the first round
        // and can be asked again in the second.
        const bool closes = doc->SaveModified();
        EXPECT_TRUE(writeOnly.Done());
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(43024u));
        // Refusing the model difference must also stop the close. Otherwise the edit would be lost
        // without having reached the drive.
        EXPECT_EQ(closes, answer == QMessageBox::Ok);
        if (answer == QMessageBox::Cancel) {
            EXPECT_EQ(DriveValue(1, 1, 43), 3000) << "refused: nothing written";
        }
    }
    EXPECT_EQ(+Set().Record()->modelMismatch, 1);
}

// Another window makes another entry current after this one opened: the
// write at close goes to the drive this window shows, as its write command
// does, and nothing reaches the other drive.
TEST_F(PrmEditViewDrive, AWriteAtCloseGoesToTheWindowsDriveThoughAnotherEntryWasMadeCurrent) {
    // Entries 1 and 3: stations 1 and 3, drives of one model.
    ASSERT_NO_FATAL_FAILURE(StartDrivesOneAndThree());
    CConnectedSetData table;
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    doc->SetModifiedFlag(false); // only the drive waits

    // What another window's drive box does: entry 3 becomes the current one.
    ASSERT_EQ(table.readData(), 0);
    ASSERT_EQ(table.setConnectionNo(3), 0);
    ASSERT_EQ(table.writeData(), 0);
    // The window keeps the entry it was opened with, although the table now names entry 3. The
    // test depends on this difference.
    ASSERT_EQ(view->GetConnectionEntry(), 1);

    // Marks the current end of the request log, so that traffic from opening and reading is left
    // out of the count below.
    const std::uint64_t mark = simulator->LastRequest();
    OnModal<CUieFileCloseDlg> writeOnly([](CUieFileCloseDlg& dialog) {
        EXPECT_TRUE(dialog.GetWriteToDrive());
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
    });
    MessageBoxRecorder boxes;
    ASSERT_TRUE(Run(cmd::FileClose));
    EXPECT_TRUE(writeOnly.Done());
    EXPECT_TRUE(theApp.GetDocTemplates().front()->GetDocuments().empty())
        << Texts(boxes).join(" | ").toStdString();
    // Collects the stations that were sent parameter values. Requests without values, such as
    // reads, are passed over, as they may go to either drive.
    std::set<int> written;
    for (const sim::LoggedRequest& request : simulator->RequestLogSince(mark))
        if (!request.paramValues.empty())
            written.insert(request.station);
    EXPECT_EQ(written, std::set<int>{1});
    EXPECT_EQ(DriveValue(1, 1, 43), 1234);
    // The two drives are of one model, so a write to the wrong one would not have been stopped by
    // the model check. The value itself has to prove it.
    EXPECT_EQ(DriveValue(3, 1, 43), 3000);
}

TEST_F(PrmEditViewDrive, FindAndSetDefaultReachTheChartPage) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    CPrmChartEditPage* page = view->ChartPage();
    {
        OnModal<CPrmFindDlg> find([](CPrmFindDlg& dialog) {
            TypeInto(*dialog.findChild<QLineEdit*>(QStringLiteral("c2376")), QStringLiteral("Jog"));
            EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
        });
        ASSERT_TRUE(ClickButton(*page, QStringLiteral("c2819")));
        EXPECT_TRUE(find.Done());
    }
    EXPECT_EQ(page->GetViewMode(), CPrmChartEditPage::kSearchResult);
    int shown = 0;
    // Row 0 is the header. The search hides rows by giving them height 0, so those are skipped and
    // every row still visible has to contain the word.
    for (int r = 1; r < page->Grid()->GetRows(); ++r) {
        if (page->Grid()->GetRowHeight(r) == 0)
            continue;
        ++shown;
        EXPECT_TRUE(page->Grid()->GetTextMatrix(r, 3).contains(QStringLiteral("Jog"))) << r;
    }
    // Without this a search that hid all the rows would pass, since the loop would have had
    // nothing to check.
    EXPECT_GT(shown, 0);

    // Set to default acts on the chosen row of the chart page.
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    // The command takes no parameter number, so the row has to be selected before it is sent. The
    // edit before it makes sure that the value is not already the default.
    page->Grid()->SetRowSel(EntryNumber(Set(), 1, 43));
    view->OnCmdMsg(CPrmEditView::kSetDefault);
    QApplication::processEvents();
    EXPECT_EQ(+Param(Set(), 1, 43)->value, +Param(Set(), 1, 43)->defaultValue);
}

TEST_F(PrmEditViewDrive, SaveAsNamesTheFileOrLeavesTheDocumentAsItWas) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    const QString title = doc->GetTitle();
    std::vector<platform::FileDialogRequest> requests;
    // An empty answer stands for a cancelled dialog. The answerer captures this variable by
    // reference, so assigning to it later changes what the next dialog returns.
    QString answer;
    const auto previous = platform::setFileDialogAnswerer([&](const platform::FileDialogRequest& request) {
        requests.push_back(request);
        return answer;
    });
    // Restores the earlier answerer even when an ASSERT leaves the test early. The lambda refers
    // to local variables and must not stay installed after they are gone.
    const auto restore = qScopeGuard([&] { platform::setFileDialogAnswerer(previous); });

    ASSERT_TRUE(Run(cmd::FileSave)); // never saved: Save As, cancelled
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(doc->GetPathName().isEmpty()) << "a cancelled Save As leaves no path";
    EXPECT_EQ(doc->GetTitle(), title);

    // The folder does not exist, so the name is accepted but writing the file fails. The document
    // must not take over a path under which nothing was saved.
    answer = QStringLiteral("/nonexistent-folder/axis.FPD");
    {
        MessageBoxRecorder boxes;
        ASSERT_TRUE(Run(cmd::FileSaveAs));
        EXPECT_EQ(boxes.Boxes().size(), 1u) << "the failed save is told";
    }
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(doc->GetPathName().isEmpty()) << "a failed Save As leaves no path";
    EXPECT_EQ(doc->GetTitle(), title);

    answer = QString::fromStdString(folder.FilePath("axis.FPD"));
    ASSERT_TRUE(Run(cmd::FileSaveAs));
    EXPECT_EQ(requests.size(), 3u) << "the name is asked once";
    EXPECT_EQ(doc->GetPathName(), answer);
    EXPECT_TRUE(QFileInfo::exists(answer));

    // Save writes to the named file without asking.
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    ASSERT_TRUE(doc->IsModified());
    ASSERT_TRUE(Run(cmd::FileSave));
    // Still three requests: now that the document has a path, Save does not open the dialog.
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_FALSE(doc->IsModified());
    // The file is loaded into a fresh set, so the value checked comes from the disk and not from
    // the open document.
    const auto saved = std::make_unique<CPrmDataSet>(0);
    ASSERT_EQ(saved->LoadFromFile(answer), 0);
    EXPECT_EQ(+Param(*saved, 1, 43)->value, 1234.0);
}

TEST_F(PrmEditViewDrive, TheEditorWindowsAreWorkedFromTheKeyboard) {
    CMainFrame* frame = theApp.GetMainWnd();
    // Both windows are opened on station 1, as the test needs two editors to switch between. The
    // one opened last is active.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(frame->OpenNewDocFromStation(1, QStringLiteral(".FPD")), 0);
    // The desktop gives the main window back its activation after a modal
    // dialog; the offscreen platform leaves that to the test.
    const auto activate = [frame] {
        frame->activateWindow();
        return QTest::qWaitForWindowActive(frame, testsupport::kHungTestMs);
    };
    ASSERT_TRUE(activate());
    QMdiArea* area = frame->MdiArea();
    ASSERT_EQ(area->subWindowList().size(), 2);
    const auto activeView = [area] {
        return qobject_cast<CPrmEditView*>(
            static_cast<CChildFrame*>(area->activeSubWindow())->GetActiveView());
    };
    // The focus is asked for anew at each use, because nearly every key press below moves it to
    // another widget.
    const auto focus = [] { return QApplication::focusWidget(); };
    CPrmEditView* second = activeView();
    EXPECT_EQ(focus(), static_cast<QWidget*>(second->Sheet()->Tabs()->tabBar()));

    // Alt with a letter of the editor reaches its control, never a menu.
    QSet<QKeySequence> menuKeys;
    for (const QAction* menu : frame->menuBar()->actions())
        menuKeys.insert(QKeySequence::mnemonic(menu->text()));
    QSet<QKeySequence> editorKeys;
    for (const QPushButton* button : second->findChildren<QPushButton*>()) {
        if (!button->isVisible())
            continue; // the option dialogs the editor keeps for later
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        // An empty sequence means that the button's text marks no letter with an ampersand.
        EXPECT_FALSE(key.isEmpty()) << button->objectName().toStdString() << " \""
                                    << button->text().toStdString() << "\" has no Alt key";
        // Compared with the menus and with the buttons already visited, so two buttons sharing a
        // letter are found as well as a clash with a menu.
        EXPECT_FALSE(menuKeys.contains(key) || editorKeys.contains(key)) << button->text().toStdString();
        editorKeys.insert(key);
    }
    QTest::keyClick(focus(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(focus(), static_cast<QWidget*>(second->Sheet()->DriveCombo()));

    // Ctrl+Tab goes to the other window, onto its tabs.
    QTest::keyClick(focus(), Qt::Key_Tab, Qt::ControlModifier);
    CPrmEditView* first = activeView();
    ASSERT_NE(first, second);
    EXPECT_EQ(focus(), static_cast<QWidget*>(first->Sheet()->Tabs()->tabBar()));

    // Ctrl+F4 asks about the unsaved set and Esc keeps the window; the close
    // button's Alt key asks too, and "Close without saving" closes it.
    {
        OnModal<CUieFileCloseDlg> keep(
            [](CUieFileCloseDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QTest::keyClick(focus(), Qt::Key_F4, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_TRUE(keep.Done());
        EXPECT_EQ(area->subWindowList().size(), 2);
    }
    // The dialog has taken the activation away from the main window. Without this step the next
    // key would not reach the editor.
    ASSERT_TRUE(activate());
    EXPECT_EQ(focus(), static_cast<QWidget*>(first->Sheet()->Tabs()->tabBar()));
    {
        OnModal<CUieFileCloseDlg> discard(
            [](CUieFileCloseDlg& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("c7"))->click(); });
        QTest::keyClick(focus(), Qt::Key_L, Qt::AltModifier);
        // The window may go away after the key press has been handled, so the test waits for the
        // count to fall to one instead of checking it at once.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return area->subWindowList().size() == 1; }, testsupport::kHungTestMs));
        EXPECT_TRUE(discard.Done());
    }
    EXPECT_EQ(activeView(), second);
}

// Every servo type the program ships: File New on its tab gives a set of its
// series (the series' standard model), and a drive of each model of that
// series reads into it.
TEST_F(PrmEditViewDrive, EachShippedServoTypeGivesASetItsDrivesRead) {
    std::map<int, std::vector<const cindral::ModelDef*>> modelsOfType;
    // The map holds bare pointers into this catalogue, so the variable stays in scope until the
    // end of the test.
    const auto models = cindral::Models();
    for (const auto& model : models->catalog.Models())
        modelsOfType[model->type].push_back(model.get());
    // With no servo types the loop below would not run at all and the test would pass without
    // checking anything.
    ASSERT_GT(theApp.GetNumOfServo(), 0);
    for (int type = 0; type < theApp.GetNumOfServo(); ++type) {
        std::string name;
        int enabled = 0;
        ASSERT_TRUE(theApp.GetServoType(type, &name, &enabled) && enabled);
        SCOPED_TRACE(name);
        ASSERT_FALSE(modelsOfType[type].empty()) << "no model of servo type " << type;
        for (const cindral::ModelDef* model : modelsOfType[type]) {
            SCOPED_TRACE(model->name);
            // The first two letters of the model name are taken as its series: "QA100" gives "QA",
            // which the name on the tab must contain.
            EXPECT_NE(name.find(model->name.substr(0, 2)), std::string::npos) << "the tab names the series";
            ASSERT_NO_FATAL_FAILURE(StartSimulator(0, model->name));

            FileNew(type);
            const SPrdPara_Data& record = *Set().Record();
            EXPECT_EQ(+record.setKind, model->series);
            EXPECT_EQ(+record.modelType, type) << "a set of this servo type's series";
            EXPECT_GT(Set().GetEntryCount(), 0);
            // A value that is not the default shows that the drive's values arrived.
            const auto changed = std::find_if(model->params.begin(), model->params.end(), [](const auto& p) {
                return !p.readOnly && p.max != p.defaultValue;
            });
            ASSERT_NE(changed, model->params.end());
            SetDriveValue(1, changed->group, changed->number, changed->max);
            MessageBoxRecorder boxes;
            ReadWithTheButton();
            EXPECT_EQ(Texts(boxes), QStringList{}) << "the drive reads without a complaint";
            // The set was made for the series' standard model. After the read it has to carry the
            // code of the model that actually answered.
            EXPECT_EQ(+record.modelCode, model->code);
            const SPrdPara_Entry* entry = Param(Set(), changed->group, changed->number);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(+entry->value, +entry->maximum);
            // Clearing the flag keeps the close from treating the set as unsaved. Each model then
            // starts with a new document of its own.
            doc->SetModifiedFlag(false);
            doc->OnCloseDocument();
        }
    }
}

// At the shipped access level a new set, read from the drive and saved,
// still carries its servo type's option groups: a mode-0 write sends the
// edited value, says nothing of the parameters the user cannot see, and
// leaves nothing waiting for the drive.
TEST_F(PrmEditViewDrive, ANewSetReadAndSavedWritesItsOptionGroupsInModeZero) {
    // Both rights are taken away before the set is made, so it has entries that this user may not
    // see.
    g_bParaAuthority1 = false;
    g_bParaAuthority2 = false;
    FileNew(1); // the series of station 1's QA100
    ReadWithTheButton();
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    const QString path = QString::fromStdString(folder.FilePath("new.FPD"));
    {
        // The answerer is needed for this one save, so the block ends its life before the write.
        // The guard runs even if the ASSERT fails.
        const auto previous =
            platform::setFileDialogAnswerer([&](const platform::FileDialogRequest&) { return path; });
        const auto restore = qScopeGuard([&] { platform::setFileDialogAnswerer(previous); });
        ASSERT_TRUE(Run(cmd::FileSave));
    }
    // The save must leave the file side clean while the edit is still pending for the drive, which
    // is what the write then sends.
    ASSERT_FALSE(doc->IsModified()) << "saved";
    {
        MessageBoxRecorder boxes; // OK to the confirmation
        WriteWithTheButton("c2597");
        EXPECT_EQ(Texts(boxes), QStringList{platform::resString(19022u)}) << "written in full: no report";
    }
    EXPECT_EQ(DriveValue(1, 1, 43), 1234);
    EXPECT_FALSE(Set().HasPendingEntries()) << "nothing hidden waits for the drive";
    int hidden = 0;
    for (int i = 1; i <= Set().GetEntryCount(); ++i)
        hidden += Set().GetEntry(i)->accessLevel > 0 ? 1 : 0;
    // Counts the entries above level 0, the level granted here. If there were none, the two checks
    // before this would say nothing about hidden parameters.
    EXPECT_GT(hidden, 0) << "the set has entries above the granted level";

    CSdpEditDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    // All groups were enabled in the new set, and the saved file has to say the same when another
    // document reads it.
    EXPECT_TRUE(reopened.IsAllGroups()) << "the saved file keeps the option groups";
}

// A new set takes the [OptionList] of the servo type it was made for, from
// that type's own file; a write that then chooses nothing says so.
TEST_F(PrmEditViewDrive, ANewSetTakesItsOwnServoTypesOptionList) {
    ASSERT_TRUE(WriteMainIniString("INIFILE", "IniFile0_ENG", "TypeZero.ini"));
    ASSERT_TRUE(WriteMainIniString("INIFILE", "IniFile1_ENG", "TypeOne.ini"));
    // The two files are given different lists so that the source can be recognised. Bit g of
    // ItemList1 switches group g on: 5 is binary 101 and gives 1, 0, 1, 0, while the 3 of type
    // zero would give 1, 1, 0, 0.
    folder.WriteFile("TypeZero.ini", "[OptionList]\nItemList0=3\nItemList1=3\n");
    folder.WriteFile("TypeOne.ini", "[OptionList]\nItemList0=7\nItemList1=5\n");
    FileNew(1);
    const std::array<int, 30>& flags = doc->GetOptionFlags();
    EXPECT_EQ(std::vector<int>(flags.begin(), flags.begin() + 4), (std::vector<int>{1, 0, 1, 0}));
    std::vector<int> setFlags;
    // The document and the set's record each keep a copy of the flags, and the two have to agree.
    for (int g = 0; g < 4; ++g)
        setFlags.push_back(+Set().Record()->optionFlags[g]);
    EXPECT_EQ(setFlags, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_FALSE(doc->IsAllGroups());

    folder.WriteFile("TypeOne.ini", "[OptionList]\nItemList1=0\n");
    // The changed list applies to a set made after it was written, so a second set is created.
    // FileNew points doc and view at that one, while the first stays open.
    FileNew(1);
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    MessageBoxRecorder boxes;
    WriteWithTheButton("c2597");
    char text[600] = {};
    getErrorText(cindral::kNothingToWrite, sizeof text, text);
    // The confirmation is still asked. With no group enabled the write then finds nothing to send
    // and says so, although an edit is pending.
    EXPECT_EQ(Texts(boxes), (QStringList{platform::resString(19022u), QString::fromUtf8(text)}));
    EXPECT_EQ(DriveValue(1, 1, 43), 3000) << "nothing was written";
}

// Closing with only "write to the drive" chosen, when the drive refuses a
// value: the report shows what was refused and the document stays open
// with it pending.
TEST_F(PrmEditViewDrive, AWriteAtCloseThatLeavesRefusedValuesKeepsTheDocument) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    ASSERT_NO_FATAL_FAILURE(Edit(1, 44, 1234));
    // Set directly, because it stands for a value that the drive will not accept. The valid edit
    // of P1.44 shows that the rest of the write still goes through.
    Param(Set(), 1, 43)->value = 6000; // beyond the drive's range
    Param(Set(), 1, 43)->changed = 1;
    doc->SetModifiedFlag(false); // only the drive waits
    OnModal<CUieFileCloseDlg> writeOnly([](CUieFileCloseDlg& dialog) {
        EXPECT_TRUE(dialog.GetWriteToDrive());
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
    });
    MessageBoxRecorder boxes;
    ASSERT_TRUE(Run(cmd::FileClose));
    EXPECT_TRUE(writeOnly.Done());
    // At close the report is the one box shown: choosing the write in the closing dialog takes the
    // place of the confirmation.
    EXPECT_EQ(Texts(boxes), QStringList{QStringLiteral("Parameter write done!\n\n"
                                                       "The following parameters write failed:\n"
                                                       "Parameter P1.43 write error!\n")});
    ASSERT_EQ(theApp.GetDocTemplates().front()->GetDocuments().size(), 1u) << "the document stays open";
    EXPECT_TRUE(Set().HasPendingEntries());
    EXPECT_EQ(DriveValue(1, 1, 44), 1234) << "the rest was written";
    // The page still shows the refused 6000, so the user sees the value that has to be corrected.
    EXPECT_EQ(view->ChartPage()->Grid()->GetTextMatrix(EntryNumber(Set(), 1, 43), 4), QStringLiteral("6000"));
}

// After a write the page shows each entry as it now is: the written value
// in the plain colour and gone from the "Modified" view, without choosing
// another view first.
TEST_F(PrmEditViewDrive, AfterAWriteThePageShowsTheNewStatesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    CPrmChartEditPage* page = view->ChartPage();
    auto* grid = page->Grid();
    const int row = EntryNumber(Set(), 1, 43);
    // The colour is read from the grid's current cell, so each call moves that cell to the value
    // column of the watched row.
    const auto valueColour = [&] {
        grid->SetRow(row);
        grid->SetCol(4);
        return grid->GetCellForeColor();
    };
    // Taken before the edit, as the reference for an entry with nothing pending.
    const auto plain = valueColour();
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    grid->SetRedraw(true);
    // The first round writes from the normal view. The second edits again and writes from the
    // "Modified" view, where the row must also disappear.
    for (const bool modifiedView : {false, true}) {
        SCOPED_TRACE(modifiedView);
        if (modifiedView) {
            ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1500));
            QTreeWidgetItem* node = nullptr;
            // The item is found by its text among the first 50 ids. Ids without an item return
            // null and are passed over.
            for (int i = 0; i < 50 && !node; ++i)
                if (page->TreeItem(i) && page->TreeItem(i)->text(0) == platform::resString(28073u))
                    node = page->TreeItem(i);
            ASSERT_NE(node, nullptr);
            // A mouse click needs the item inside the visible part of the tree, otherwise its
            // rectangle would lie outside the viewport.
            page->Tree()->scrollToItem(node);
            QTest::mouseClick(page->Tree()->viewport(), Qt::LeftButton, {},
                              page->Tree()->visualItemRect(node).center());
            ASSERT_GT(grid->GetRowHeight(row), 0) << "the edited entry is listed as modified";
        }
        EXPECT_NE(valueColour(), plain) << "waiting for the drive";
        MessageBoxRecorder boxes;
        WriteWithTheButton("c2598");
        EXPECT_EQ(Texts(boxes), QStringList{platform::resString(19047u)});
        EXPECT_EQ(valueColour(), plain) << "written";
        if (modifiedView) {
            // Height 0 is how the grid hides a row, so the written entry has left the list without
            // the view being chosen again.
            EXPECT_EQ(grid->GetRowHeight(row), 0) << "no longer modified";
        }
    }
    EXPECT_EQ(DriveValue(1, 1, 43), 1500);
}

TEST_F(PrmEditViewDrive, AFileThatFileOpenCannotOpenIsReportedInOneBoxNamingIt) {
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    const QString good = QString::fromStdString(folder.FilePath("good.FPD"));
    ASSERT_TRUE(doc->DoSave(good, false));
    doc->OnCloseDocument();
    QApplication::processEvents();
    const std::string bytes = testsupport::ReadFile(good.toStdString());
    // Cutting a valid file in half keeps its beginning intact, so the loader gets past the file
    // mark and fails on the length. The next file fails on the mark itself.
    folder.WriteFile("incomplete.FPD", bytes.substr(0, bytes.size() / 2));
    folder.WriteFile("letter.FPD", "not a parameter file at all");
    folder.WriteFile("notes.txt", "x");
    const auto libraryText = [](int code) {
        char text[600] = {};
        getErrorText(code, sizeof text, text);
        return QString::fromUtf8(text);
    };
    // Two files fail with the library's own reason. gone.FPD is not created at all, and notes.txt
    // exists but is not a parameter file. These two share a reason but differ in the caption.
    const struct {
        const char* name;
        QString reason;
        QString caption;
    } cases[] = {
        {"incomplete.FPD", libraryText(cindral::kParaFileTruncated), platform::resString(57344u)},
        {"letter.FPD", libraryText(cindral::kParaFileWrongMagic), platform::resString(57344u)},
        {"gone.FPD", platform::resString(14185u), platform::resString(57344u)},
        {"notes.txt", platform::resString(14185u), platform::resString(14939u)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromStdString(folder.FilePath(c.name));
        const auto previous =
            platform::setFileDialogAnswerer([&](const platform::FileDialogRequest&) { return path; });
        const auto restore = qScopeGuard([&] { platform::setFileDialogAnswerer(previous); });
        MessageBoxRecorder boxes;
        ASSERT_TRUE(Run(cmd::FileOpen));
        // One box exactly: the loader and the open command must not both report the same failure.
        // It is asserted because the next lines index the box.
        ASSERT_EQ(boxes.Boxes().size(), 1u) << Texts(boxes).join(" | ").toStdString();
        EXPECT_EQ(boxes.Boxes()[0].text, c.reason + "\n\n(" + path + ")");
        EXPECT_EQ(boxes.Boxes()[0].caption, c.caption);
        // A file that failed to open must not leave an empty window behind.
        EXPECT_TRUE(theApp.GetMainWnd()->MdiArea()->subWindowList().isEmpty());
    }
}

TEST_F(PrmEditViewDrive, AWriteGoesToTheDriveChosenLastInTheDriveBox) {
    // Entries 1..3: stations 1 and 3 are drives of one model, 2 of another.
    ASSERT_NO_FATAL_FAILURE(StartDrivesOneAndThree());
    CConnectedSetData table;
    ASSERT_NO_FATAL_FAILURE(OpenFromDrive());
    ASSERT_NO_FATAL_FAILURE(Edit(1, 43, 1234));
    CMainFrame* frame = theApp.GetMainWnd();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, testsupport::kHungTestMs));

    // Several choices in a row, by mouse and by keyboard; the last is entry 3.
    QComboBox* drives = view->Sheet()->DriveCombo();
    // The first element is left empty so that the index equals the entry number. The texts have to
    // match the drive box exactly, padding included.
    const QString entry[] = {{},
                             QStringLiteral("No. 1[  1] Axis 1"),
                             QStringLiteral("No. 2[  2] Script axis"),
                             QStringLiteral("No. 3[  3] Axis 3")};
    testsupport::ChooseInComboBox(drives, entry[2], testsupport::Hand::Mouse);
    testsupport::ChooseInComboBox(drives, entry[3], testsupport::Hand::Mouse);
    // Alt+R puts the focus on the drive box, so the next two choices start from the keyboard as
    // they would for a user without a mouse.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    testsupport::ChooseInComboBox(drives, entry[1], testsupport::Hand::Keyboard);
    testsupport::ChooseInComboBox(drives, entry[3], testsupport::Hand::Keyboard);
    EXPECT_EQ(drives->currentText(), entry[3]);
    // The text in the box and the entry used by the view are checked separately, since the box
    // could show entry 3 while the view was still on an earlier choice.
    EXPECT_EQ(view->GetConnectionKNo(), 3);
    {
        MessageBoxRecorder boxes; // OK to the confirmation
        ASSERT_NO_FATAL_FAILURE(WriteWithTheButton("c2598"));
        EXPECT_EQ(Texts(boxes), QStringList{platform::resString(19047u)});
    }

    // mbpoll, as an independent master, finds the value on station 3 only.
    drivecall::ClosePort();
    const int address = Address(1, 43);
    // Stations 1 and 2 were also chosen on the way, so both are read to show that neither received
    // the value. They keep 3000.
    for (const auto& [station, value] : {std::pair{3, "1234"}, std::pair{1, "3000"}, std::pair{2, "3000"}}) {
        const auto values = MbpollRead(simulator->PortPath(), address, 1, station);
        EXPECT_EQ(values.count(address) ? values.at(address) : "", value) << "station " << station;
    }
}
