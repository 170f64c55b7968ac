// The parameter editor view against the drive simulator over a
// pseudo-terminal: a set read from a drive into a new document, edited and
// written back lands in the drive's registers as mbpoll reads them; the
// checks before a write refuse as they should; refused parameters are
// reported; the drive's parameters are initialised.
#include "ChildFrame.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "DocTemplate.h"
#include "FileCloseDlg.h"
#include "FileDialog.h"
#include "FileNewDlg.h"
#include "FlexGrid.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "MbpollRun.h"
#include "ParaSet.h"
#include "ParaSetHandles.h"
#include "PrmChartEditPage.h"
#include "PrmDocTemplate.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"
#include "PrmTestSupport.h"
#include "ResultCodes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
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

#include <map>

using prmtest::EntryNumber;
using prmtest::OnModal;
using prmtest::Param;
using testsupport::MessageBoxRecorder;

namespace {

// Register address of P<group>.<number>.
int Address(int group, int number) {
    const int i = 99 * (group - 1) + number;
    return 0x4000 + 256 * (i / 99) + 2 * (i % 99);
}

// mbpoll reads `count` 32-bit parameters from `address` on station 1.
std::map<int, std::string> MbpollRead(const std::string& device, int address, int count) {
    const linktest::MbpollRun run = linktest::Mbpoll(
        device, "-a 1 -t 4:int -B -c " + std::to_string(count) + " -r " + std::to_string(address), "");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.values;
}

struct PrmEditViewDrive : prmtest::DriveTest {
    CPrmEditDoc* doc = nullptr;
    CPrmEditView* view = nullptr;

    void SetUp() override {
        prmtest::DriveTest::SetUp();
        ASSERT_TRUE(WriteMainIniInt("FileSerive", "InitialDialog", 0));
        theApp.AddDocTemplate(MakePrmDocTemplate());
        ASSERT_TRUE(theApp.InitInstance({}));
    }
    void TearDown() override {
        theApp.ExitInstance();
        prmtest::DriveTest::TearDown();
    }

    // A new document read from connection entry 1, shown.
    void OpenFromDrive() {
        ASSERT_EQ(theApp.GetMainWnd()->OpenNewDocFromStation(1, QStringLiteral(".FPD")), 0);
        ASSERT_EQ(theApp.GetDocTemplates().front()->GetDocuments().size(), 1u);
        doc = qobject_cast<CPrmEditDoc*>(theApp.GetDocTemplates().front()->GetDocuments().front());
        ASSERT_NE(doc, nullptr);
        view = qobject_cast<CPrmEditView*>(doc->GetViews().front());
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        ASSERT_EQ(view->GetConnectionEntry(), 1);
    }
    CPrmDataSet& Set() { return *doc->GetDataSet(); }
    // Edits P<group>.<number> through the chart page as the value entry does.
    void Edit(int group, int number, double value) {
        CPrmChartEditPage* page = view->ChartPage();
        page->SetCurrentRow(EntryNumber(Set(), group, number));
        page->UpdateLinkedParameters(value);
        ASSERT_EQ(+Param(Set(), group, number)->value, value);
    }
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
    auto first = std::make_unique<CPrmDataSet>(0);
    auto second = std::make_unique<CPrmDataSet>(0);
    ASSERT_EQ(first->NewDefaultSet(0), 0);
    ASSERT_EQ(second->NewDefaultSet(0), 0);
    const std::uint32_t handle = second->Record()->transferBuffer;
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(+first->Record()->transferBuffer, handle);
    void* const buffer = cindral::ResolveParaBlock(handle, cindral::kTransferBufferBytes);
    ASSERT_NE(buffer, nullptr);

    first.reset();
    EXPECT_EQ(cindral::ResolveParaBlock(handle, cindral::kTransferBufferBytes), buffer)
        << "the remaining set lost its transfer buffer";
    second.reset();
    EXPECT_EQ(cindral::ResolveParaBlock(handle, 1), nullptr);
}

TEST_F(PrmEditViewDrive, ASetReadEditedAndWrittenBackLandsInTheDrive) {
    SetDriveValue(1, 1, 20, 2500);
    OpenFromDrive();
    EXPECT_EQ(+Param(Set(), 1, 20)->value, 2500.0);
    const int row = EntryNumber(Set(), 1, 20);
    EXPECT_EQ(view->ChartPage()->Grid()->GetTextMatrix(row, 4), QStringLiteral("2500"));

    Edit(1, 20, 1234);
    Edit(1, 24, -100000);
    EXPECT_EQ(view->ChartPage()->Grid()->GetTextMatrix(row, 4), QStringLiteral("1234"));
    EXPECT_EQ(view->ChartPage()->Grid()->GetTextMatrix(row, 1), QStringLiteral("△"));
    {
        MessageBoxRecorder boxes; // OK to the confirmation
        view->OnCmdMsg(CPrmEditView::kWriteMode2);
        EXPECT_EQ(Texts(boxes), QStringList{platform::resString(19047u)}) << "no report when all was written";
    }
    EXPECT_FALSE(Set().HasPendingEntries());

    drivecall::ClosePort();
    const auto values = MbpollRead(simulator->PortPath(), Address(1, 20), 1);
    EXPECT_EQ(values.count(Address(1, 20)) ? values.at(Address(1, 20)) : "", "1234");
    const auto offset = MbpollRead(simulator->PortPath(), Address(1, 24), 1);
    EXPECT_EQ(offset.count(Address(1, 24)) ? offset.at(Address(1, 24)) : "", "-100000");
}

TEST_F(PrmEditViewDrive, EachCheckBeforeAWriteRefusesAsItShould) {
    OpenFromDrive();
    ASSERT_NE(findParaByCode(Set().Record(), "691"), nullptr);
    const auto original = std::make_unique<SPrdPara_Data>();
    std::memcpy(static_cast<void*>(original.get()), Set().Record(), sizeof(SPrdPara_Data));
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::vector<QMessageBox::StandardButton> answers;
        QStringList shown;
    } cases[] = {
        {"another ROM version, checked and refused",
         [this] {
             ASSERT_TRUE(WriteMainIniInt("RomCheck", "Servo0", 1));
             char* rom = std::strstr(Set().Record()->modelText, "A112");
             ASSERT_NE(rom, nullptr) << Set().Record()->modelText;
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
        std::memcpy(static_cast<void*>(Set().Record()), original.get(), sizeof(SPrdPara_Data));
        Edit(1, 20, 1234);
        c.arrange();
        {
            MessageBoxRecorder boxes;
            for (auto answer : c.answers)
                boxes.QueueAnswer(answer);
            view->OnCmdMsg(CPrmEditView::kWriteMode2);
            EXPECT_EQ(Texts(boxes), c.shown);
        }
        simulator->SetOffline(1, false);
        ASSERT_TRUE(WriteMainIniInt("RomCheck", "Servo0", 0));
        EXPECT_EQ(DriveValue(1, 1, 20), 3000) << "nothing was written";
        EXPECT_TRUE(theApp.GetMainWnd()->IsConnectionCheckAllowed()) << "the connection check runs again";
    }
}

TEST_F(PrmEditViewDrive, AModelDifferenceTheUserAcceptsIsWrittenWithTheMismatchFlag) {
    OpenFromDrive();
    findParaByCode(Set().Record(), "691")->value = 999;
    Edit(1, 20, 1234);
    MessageBoxRecorder boxes; // OK to both questions
    view->OnCmdMsg(CPrmEditView::kWriteMode2);
    EXPECT_EQ(Texts(boxes), (QStringList{platform::resString(43024u), platform::resString(19047u)}));
    EXPECT_EQ(+Set().Record()->modelMismatch, 1);
    EXPECT_EQ(DriveValue(1, 1, 20), 1234);
}

TEST_F(PrmEditViewDrive, ParametersTheDriveRefusesAreReported) {
    g_bParaAuthority1 = true;
    g_bParaAuthority2 = false;
    OpenFromDrive();
    Edit(1, 21, 1234);
    // A value beyond the drive's range, as a file from elsewhere may hold.
    Param(Set(), 1, 20)->value = 6000;
    Param(Set(), 1, 20)->changed = 1;
    Param(Set(), 3, 99)->changed = 1; // needs access level 2
    MessageBoxRecorder boxes;
    view->OnCmdMsg(CPrmEditView::kWriteMode2);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text.toStdString(),
              std::string("Parameter write done！\n\n"
                          "The following parameters write failed：\n"
                          "Parameter P1.20 write error！\n"
                          "Parameter P3.99 has no write permission！\n"));
    EXPECT_EQ(DriveValue(1, 1, 21), 1234) << "the rest was written";
    EXPECT_EQ(DriveValue(1, 1, 20), 3000);
    EXPECT_TRUE(Set().HasPendingEntries());
}

TEST_F(PrmEditViewDrive, AWriteCancelledInTheProgressDialogReportsWhatWasWritten) {
    OpenFromDrive();
    StartSimulator(19200); // slow enough to cancel mid-way
    for (int i = 1; i <= Set().GetEntryCount(); ++i)
        Set().GetEntry(i)->changed = 1;
    MessageBoxRecorder boxes;
    {
        prmtest::OnProgress cancel(25, [](CUieProgressDlg& dialog) { dialog.reject(); });
        view->OnCmdMsg(CPrmEditView::kWriteMode2);
        EXPECT_TRUE(cancel.Done());
    }
    const int written = Set().Record()->writtenCount;
    EXPECT_GT(written, 0);
    EXPECT_LT(written, Set().GetEntryCount());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    const QString head = QString::asprintf("Parameter writing has been canceled！A total of %d parameters "
                                           "are written\n\nThe following parameters write "
                                           "failed：\n",
                                           written);
    EXPECT_TRUE(boxes.Boxes()[1].text.startsWith(head)) << boxes.Boxes()[1].text.toStdString();
    EXPECT_TRUE(boxes.Boxes()[1].text.endsWith(QStringLiteral("...\n"))) << "the rest is cut";
    EXPECT_TRUE(Set().HasPendingEntries());
    EXPECT_TRUE(theApp.GetMainWnd()->IsConnectionCheckAllowed()) << "the connection check runs again";
}

TEST_F(PrmEditViewDrive, ReadingTakesTheDrivesValuesIntoTheTable) {
    OpenFromDrive();
    SetDriveValue(1, 1, 20, 777);
    OnModal<QDialog> accept([](QDialog& dialog) { dialog.accept(); });
    MessageBoxRecorder boxes;
    view->OnCmdMsg(CPrmEditView::kReadDrive);
    EXPECT_TRUE(accept.Done());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(+Param(Set(), 1, 20)->value, 777.0);
    EXPECT_EQ(view->ChartPage()->Grid()->GetTextMatrix(EntryNumber(Set(), 1, 20), 4), QStringLiteral("777"));
}

TEST_F(PrmEditViewDrive, InitialisingTheDriveResetsItAndOptionallyTheSet) {
    OpenFromDrive();
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply);
        SetDriveValue(1, 1, 20, 1234);
        Param(Set(), 1, 20)->value = 4321;
        MessageBoxRecorder boxes;
        EXPECT_EQ(view->InitialiseDriveParameters(apply), cindral::kInitialised);
        EXPECT_EQ(Texts(boxes), (QStringList{platform::resString(15490u), platform::resString(15150u)}));
        EXPECT_EQ(DriveValue(1, 1, 20), 3000);
        EXPECT_EQ(+Param(Set(), 1, 20)->value, apply ? 3000.0 : 4321.0);
    }
    MessageBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::Cancel);
    SetDriveValue(1, 1, 20, 1234);
    EXPECT_EQ(view->InitialiseDriveParameters(true), cindral::kCancelled);
    EXPECT_EQ(DriveValue(1, 1, 20), 1234);
}

TEST_F(PrmEditViewDrive, WithNoDriveChosenNothingIsWrittenAndNothingReportedAsDone) {
    CConnectedSetData table;
    ASSERT_EQ(table.readData(), 0);
    table.setConnectionNo(0);
    ASSERT_EQ(table.writeData(), 0);
    ASSERT_EQ(theApp.GetMainWnd()->OpenNewDocFromStation(1, QStringLiteral(".FPD")), 0);
    doc = qobject_cast<CPrmEditDoc*>(theApp.GetDocTemplates().front()->GetDocuments().front());
    view = qobject_cast<CPrmEditView*>(doc->GetViews().front());
    QApplication::processEvents();
    ASSERT_EQ(view->GetConnectionEntry(), 0);
    Edit(1, 20, 1234);
    Param(Set(), 1, 21)->writeStatus = cindral::kOutOfRange; // left by an earlier write
    MessageBoxRecorder boxes;
    view->OnCmdMsg(CPrmEditView::kWriteMode2);
    EXPECT_EQ(Texts(boxes), QStringList{platform::resString(14963u)});
    EXPECT_EQ(DriveValue(1, 1, 20), 3000);
}

TEST_F(PrmEditViewDrive, TheProgramOpensAParameterFileInTheEditor) {
    OpenFromDrive();
    Edit(1, 20, 1234);
    const QString path = QString::fromStdString(folder.FilePath("axis.FPD"));
    ASSERT_TRUE(doc->DoSave(path, false));
    doc->OnCloseDocument();
    QApplication::processEvents();

    CUieDocument* opened = theApp.OpenDocumentFile(path);
    ASSERT_NE(opened, nullptr);
    QApplication::processEvents();
    auto* editor = qobject_cast<CPrmEditView*>(opened->GetViews().front());
    ASSERT_NE(editor, nullptr);
    CPrmEditDoc* paramDoc = editor->GetParamDocument();
    const int row = EntryNumber(*paramDoc->GetDataSet(), 1, 20);
    EXPECT_EQ(editor->ChartPage()->Grid()->GetTextMatrix(row, 4), QStringLiteral("1234"));
}

TEST_F(PrmEditViewDrive, FileNewGivesTheNewSetTheModelTextOfItsKind) {
    ASSERT_TRUE(WriteMainIniInt("ServoType", "NumOfServo", 1));
    ASSERT_TRUE(WriteMainIniString("ServoType", "Servo0", "QS700"));
    ASSERT_TRUE(WriteMainIniInt("EnableServo", "Servo0", 1));
    ASSERT_TRUE(WriteMainIniInt("SrvFunction", "Servo00", 2));
    OnModal<CUieFileNewDlg> choose([](CUieFileNewDlg& dialog) {
        dialog.findChild<QListWidget*>(QStringLiteral("c11001"))->setCurrentRow(0);
        dialog.accept();
    });
    theApp.GetMainWnd()->OnCmdMsg(cmd::FileNew);
    ASSERT_TRUE(choose.Done());
    ASSERT_EQ(theApp.GetDocTemplates().front()->GetDocuments().size(), 1u);
    auto* created = qobject_cast<CPrmEditDoc*>(theApp.GetDocTemplates().front()->GetDocuments().front());
    ASSERT_NE(created, nullptr);
    char expected[260] = {};
    ASSERT_EQ(getKindName(0, theApp.GetFileKind(), 49, expected), 0);
    EXPECT_STREQ(created->GetDataSet()->Record()->romText, expected);
    EXPECT_STRNE(expected, "");
}

TEST_F(PrmEditViewDrive, TheWriteButtonWritesInTheChosenMode) {
    OpenFromDrive();
    Edit(1, 20, 1234);
    OnModal<CfncWrtSel> choose([](CfncWrtSel& dialog) {
        dialog.findChild<QRadioButton*>(QStringLiteral("c2598"))->setChecked(true);
        dialog.accept();
    });
    MessageBoxRecorder boxes;
    QTest::mouseClick(view->ChartPage()->findChild<QPushButton*>(QStringLiteral("c2595")), Qt::LeftButton);
    EXPECT_TRUE(choose.Done());
    EXPECT_EQ(Texts(boxes), QStringList{platform::resString(19047u)}) << "the changed parameters";
    EXPECT_EQ(DriveValue(1, 1, 20), 1234);
}

TEST_F(PrmEditViewDrive, AWriteAtCloseChecksTheDriveItWritesTo) {
    OpenFromDrive();
    Edit(1, 20, 1234);
    doc->SetModifiedFlag(false); // only the drive waits
    findParaByCode(Set().Record(), "691")->value = 999;
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        OnModal<CUieFileCloseDlg> writeOnly([](CUieFileCloseDlg& dialog) { dialog.accept(); });
        MessageBoxRecorder boxes;
        boxes.QueueAnswer(answer);
        const bool closes = doc->SaveModified();
        EXPECT_TRUE(writeOnly.Done());
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(43024u));
        EXPECT_EQ(closes, answer == QMessageBox::Ok);
        if (answer == QMessageBox::Cancel) {
            EXPECT_EQ(DriveValue(1, 1, 20), 3000) << "refused: nothing written";
        }
    }
    EXPECT_EQ(+Set().Record()->modelMismatch, 1);
}

TEST_F(PrmEditViewDrive, FindAndSetDefaultReachTheChartPage) {
    OpenFromDrive();
    CPrmChartEditPage* page = view->ChartPage();
    {
        OnModal<CPrmFindDlg> find([](CPrmFindDlg& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("c2376"))->setText(QStringLiteral("Jog"));
            dialog.accept();
        });
        view->OnCmdMsg(CPrmEditView::kFind);
        EXPECT_TRUE(find.Done());
    }
    EXPECT_EQ(page->GetViewMode(), CPrmChartEditPage::kSearchResult);
    int shown = 0;
    for (int r = 1; r < page->Grid()->GetRows(); ++r) {
        if (page->Grid()->GetRowHeight(r) == 0)
            continue;
        ++shown;
        EXPECT_TRUE(page->Grid()->GetTextMatrix(r, 3).contains(QStringLiteral("Jog"))) << r;
    }
    EXPECT_GT(shown, 0);

    // Set to default acts on the chosen row of the chart page.
    Edit(1, 20, 1234);
    page->Grid()->SetRowSel(EntryNumber(Set(), 1, 20));
    view->OnCmdMsg(CPrmEditView::kSetDefault);
    QApplication::processEvents();
    EXPECT_EQ(+Param(Set(), 1, 20)->value, +Param(Set(), 1, 20)->defaultValue);
}

TEST_F(PrmEditViewDrive, SaveAsNamesTheFileOrLeavesTheDocumentAsItWas) {
    OpenFromDrive();
    const QString title = doc->GetTitle();
    std::vector<platform::FileDialogRequest> requests;
    QString answer;
    const auto previous = platform::setFileDialogAnswerer([&](const platform::FileDialogRequest& request) {
        requests.push_back(request);
        return answer;
    });
    const auto restore = qScopeGuard([&] { platform::setFileDialogAnswerer(previous); });

    view->OnCmdMsg(CPrmEditView::kFileSave); // never saved: Save As, cancelled
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(doc->GetPathName().isEmpty()) << "a cancelled Save As leaves no path";
    EXPECT_EQ(doc->GetTitle(), title);

    answer = QStringLiteral("/nonexistent-folder/axis.FPD");
    {
        MessageBoxRecorder boxes;
        view->OnCmdMsg(CPrmEditView::kFileSaveAs);
        EXPECT_EQ(boxes.Boxes().size(), 1u) << "the failed save is told";
    }
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(doc->GetPathName().isEmpty()) << "a failed Save As leaves no path";
    EXPECT_EQ(doc->GetTitle(), title);

    answer = QString::fromStdString(folder.FilePath("axis.FPD"));
    view->OnCmdMsg(CPrmEditView::kFileSaveAs);
    EXPECT_EQ(requests.size(), 3u) << "the name is asked once";
    EXPECT_EQ(doc->GetPathName(), answer);
    EXPECT_TRUE(QFileInfo::exists(answer));

    // Save writes to the named file without asking.
    Edit(1, 20, 1234);
    ASSERT_TRUE(doc->IsModified());
    view->OnCmdMsg(CPrmEditView::kFileSave);
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_FALSE(doc->IsModified());
    const auto saved = std::make_unique<CPrmDataSet>(0);
    ASSERT_EQ(saved->LoadFromFile(answer), 0);
    EXPECT_EQ(+Param(*saved, 1, 20)->value, 1234.0);
}

TEST_F(PrmEditViewDrive, TheEditorWindowsAreWorkedFromTheKeyboard) {
    CMainFrame* frame = theApp.GetMainWnd();
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(frame->OpenNewDocFromStation(1, QStringLiteral(".FPD")), 0);
    // The desktop gives the main window back its activation after a modal
    // dialog; the offscreen platform leaves that to the test.
    const auto activate = [frame] {
        frame->activateWindow();
        return QTest::qWaitForWindowActive(frame);
    };
    ASSERT_TRUE(activate());
    QMdiArea* area = frame->MdiArea();
    ASSERT_EQ(area->subWindowList().size(), 2);
    const auto activeView = [area] {
        return qobject_cast<CPrmEditView*>(
            static_cast<CChildFrame*>(area->activeSubWindow())->GetActiveView());
    };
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
        EXPECT_FALSE(key.isEmpty()) << button->objectName().toStdString() << " \""
                                    << button->text().toStdString() << "\" has no Alt key";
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
    ASSERT_TRUE(activate());
    EXPECT_EQ(focus(), static_cast<QWidget*>(first->Sheet()->Tabs()->tabBar()));
    {
        OnModal<CUieFileCloseDlg> discard(
            [](CUieFileCloseDlg& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("c7"))->click(); });
        QTest::keyClick(focus(), Qt::Key_L, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return area->subWindowList().size() == 1; }));
        EXPECT_TRUE(discard.Done());
    }
    EXPECT_EQ(activeView(), second);
}
