// The new-set source dialogs and the main window's new-set commands: the
// drive list over the connection table, the group mask of the configuration,
// the preparation of the new set from a drive of the simulator, and new
// documents made from the three sources.
#include "CheckedFormat.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "ConnectedSetData.h"
#include "DocTemplate.h"
#include "FileDialog.h"
#include "FileSizeLimit.h"
#include "LanguagePack.h"
#include "Link.h"
#include "MainFrame.h"
#include "MessageHelpers.h"
#include "NewSetCommands.h"
#include "PrmChartEditPage.h"
#include "PrmDocTemplate.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"
#include "PrmMaruMSelectFuncDlg.h"
#include "PrmTestSupport.h"
#include "ResultCodes.h"
#include "SheetView.h"
#include "TestFolder.h"
#include "UieFileAmpDlg.h"
#include "UieFileAmpPdcDlg.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <vector>

using prmtest::OnModal;
using testsupport::ClickButton;
using testsupport::MessageBoxRecorder;

namespace {

struct Entry {
    int entry, station;
    const char* name;
};

// Replaces the connection table by `entries` with `current` the current entry.
void WriteTable(const std::vector<Entry>& entries, int current) {
    CConnectedSetData table;
    ASSERT_EQ(table.readData(), 0);
    for (int n = 1; n <= 32; ++n) {
        stConnectedSet gone{1, -1, {0, 0}, 0, {}};
        static_cast<void>(table.setConntectionInf(n, &gone, 1));
    }
    for (const Entry& e : entries) {
        stConnectedSet record{1, e.station, {0, 0}, 0, {}};
        std::strcpy(record.name, e.name);
        ASSERT_EQ(table.setConntectionInf(e.entry, &record, 0), 0);
    }
    table.setConnectionNo(current);
    ASSERT_EQ(table.writeData(), 0);
}

int FileEntry() {
    CConnectedSetData table;
    EXPECT_EQ(table.readData(), 0);
    return table.getConnectionNo();
}

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

QStringList Texts(const MessageBoxRecorder& boxes) {
    QStringList texts;
    for (const auto& box : boxes.Boxes())
        texts << box.text;
    return texts;
}

// A click on the radio's round indicator, where a person aims.
void ClickRadio(QRadioButton* radio) {
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
}

// The combined box of a drive that could not be prepared for entry `entry`:
// what stopped it (status `code`), then the entry.
QString PreparationFailedText(int code, int entry) {
    return ErrorCodeText(code) + QLatin1Char('\n') +
           platform::checkedFormat(platform::resString(14199u), {platform::FormatArg::integer(entry)});
}

// A copy of the shipped models with QA100's file changed by `change`.
class ModelFolder {
public:
    explicit ModelFolder(const std::function<QByteArray(QByteArray)>& change) {
        const QDir source(QStringLiteral(QUILLMARK_SOURCE_DIR "/data/models"));
        for (const QString& name : source.entryList({QStringLiteral("*.model")})) {
            QFile file(source.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            QByteArray text = file.readAll();
            if (name == QStringLiteral("QA100.model"))
                text = change(text);
            QFile copy(m_dir.filePath(name));
            EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
            copy.write(text);
        }
    }
    std::string Path() const { return m_dir.path().toStdString() + "/"; }

private:
    QTemporaryDir m_dir;
};

// QA100 reports a model code the program does not know.
QByteArray UnknownModelCode(QByteArray text) {
    return text.replace("model.code=1010", "model.code=1777")
        .replace("3.99;Model code;;0;0;99999;1010;", "3.99;Model code;;0;0;99999;1777;");
}

struct NewSetDlg : prmtest::DriveTest {
    ModelFolder unknownModels{UnknownModelCode};
    // A fresh simulator whose station 1 has `fault`, and a model code the
    // program does not know when `unknownModel`.
    void StartDrive(bool unknownModel, const std::function<void(sim::DriveSimulator&)>& fault) {
        if (unknownModel)
            ASSERT_NO_FATAL_FAILURE(StartSimulator(0, "QA100", {}, unknownModels.Path()));
        else
            ASSERT_NO_FATAL_FAILURE(StartSimulator(0));
        fault(*simulator);
    }
    void SetUp() override {
        prmtest::DriveTest::SetUp();
        if (HasFatalFailure())
            return;
        // Each servo type its own file; no test inherits another's mask.
        ASSERT_TRUE(WriteMainIniString("INIFILE", "IniFile0", "Type0.ini"));
        ASSERT_TRUE(WriteMainIniString("INIFILE", "IniFile1", "Type1.ini"));
        ASSERT_TRUE(WriteModelIniString("OptionList", "ItemList0", "", 0));
        ASSERT_TRUE(WriteModelIniString("OptionList", "ItemList1", "", 1));
    }
};

TEST_F(NewSetDlg, TheDriveListShowsTheDefinedEntriesAndMakesOneCurrent) {
    const std::vector<Entry> three = {{1, 1, "Axis X"}, {2, 256, "All drives"}, {5, 12, "Spindle"}};
    const QStringList threeTexts = {"No. 1[  1] Axis X", "No. 2[BRD] All drives", "No. 5[ 12] Spindle"};
    const struct {
        const char* what;
        std::vector<Entry> entries;
        int current;
        QStringList texts;
        int selected;
        int entryAfter;
    } cases[] = {
        {"current entry 2", three, 2, threeTexts, 1, 2},
        {"no current entry: the last listed", three, 0, threeTexts, 2, 5},
        {"an empty table", {}, 0, {}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(WriteTable(c.entries, c.current));
        CUieFileAmpDlg dialog(nullptr);
        dialog.show();
        EXPECT_EQ(Items(*dialog.DriveList()), c.texts);
        EXPECT_EQ(dialog.DriveList()->currentIndex(), c.selected);
        EXPECT_EQ(dialog.GetConnectionEntry(), c.entryAfter);
        EXPECT_TRUE(dialog.SourceRadio(CUieFileAmpBase::Drive)->isChecked());
        EXPECT_EQ(dialog.SourceRadio(CUieFileAmpBase::Drive)->text(), platform::resString(10838u));
        EXPECT_FALSE(dialog.ModelList()->isEnabled());
        EXPECT_TRUE(dialog.DriveList()->isEnabled());
        EXPECT_EQ(Items(*dialog.ModelList()), QStringList({"ZMT-G-P", "ZMT-G-E"}));
    }
}

TEST_F(NewSetDlg, AChoiceAwayFromABusyDriveIsRefusedAndTheListReverts) {
    ASSERT_NO_FATAL_FAILURE(WriteTable({{1, 1, "Axis 1"}, {2, 2, "Axis 2"}}, 1));
    CUieFileAmpDlg dialog(nullptr);
    dialog.show();
    dialog.DriveList()->setFocus();
    drivecall::BeginStationWork(1);
    {
        MessageBoxRecorder boxes;
        QTest::keyClick(dialog.DriveList(), Qt::Key_Down);
        EXPECT_EQ(Texts(boxes), QStringList{platform::resString(10807u)});
    }
    drivecall::EndStationWork(1);
    EXPECT_EQ(dialog.DriveList()->currentIndex(), 0);
    EXPECT_EQ(dialog.GetConnectionEntry(), 1);
    EXPECT_EQ(FileEntry(), 1);

    // Once the drive is free the choice goes through and is stored.
    QTest::keyClick(dialog.DriveList(), Qt::Key_Down);
    EXPECT_EQ(dialog.DriveList()->currentIndex(), 1);
    EXPECT_EQ(FileEntry(), 2);
}

// The list file names the drive a new document is read from: a switch it
// does not hold is not shown as made, and OK does not end on it.
TEST_F(NewSetDlg, AConnectionSwitchThatCannotBeStoredIsReportedAndUndone) {
    ASSERT_NO_FATAL_FAILURE(WriteTable({{1, 1, "Axis 1"}, {2, 2, "Axis 2"}}, 1));
    CUieFileAmpDlg dialog(nullptr);
    dialog.show();
    dialog.DriveList()->setFocus();
    {
        testsupport::FileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.Active());
        MessageBoxRecorder boxes;
        QTest::keyClick(dialog.DriveList(), Qt::Key_Down);
        EXPECT_EQ(Texts(boxes), QStringList{platform::resString(10804u)});
        EXPECT_EQ(dialog.DriveList()->currentIndex(), 0);
        EXPECT_EQ(dialog.GetConnectionEntry(), 1);

        ClickRadio(dialog.SourceRadio(CUieFileAmpBase::File));
        ASSERT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
        EXPECT_EQ(Texts(boxes).size(), 2);
        EXPECT_EQ(Texts(boxes).back(), platform::resString(10804u));
        EXPECT_TRUE(dialog.isVisible()) << "OK ended on a list it could not store";
        EXPECT_EQ(dialog.result(), 0);
    }
    EXPECT_EQ(FileEntry(), 1);
}

TEST_F(NewSetDlg, TheGroupMaskComesFromTheServoTypeFileOfTheModelKind) {
    const struct {
        const char* value;
        std::uint32_t mask;
    } cases[] = {{"", 0xFFF}, {"3", 0x3}, {"1f0", 0x1F0}, {"zz", 0}, {"12g", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(WriteModelIniString("OptionList", "ItemList0", c.value, 0));
        // Another kind's key in another file does not count.
        ASSERT_TRUE(WriteModelIniString("OptionList", "ItemList0", "7", 1));
        CUieFileAmpDlg dialog(nullptr);
        dialog.show();
        EXPECT_EQ(dialog.GetGroupMask(), c.mask);
    }
}

// P3.99 of station 1 (entry 1); each case a drive the preparation meets. The
// preparation itself shows nothing: its caller tells a failure in one box.
TEST_F(NewSetDlg, PrepareFromDriveAgainstTheSimulator) {
    const struct {
        const char* what;
        std::function<void(sim::DriveSimulator&)> fault;
        bool unknownModel;
        bool succeeds;
        QStringList boxes;
    } cases[] = {
        {"a silent station", [](sim::DriveSimulator& s) { s.SetOffline(1, true); }, false, false, {}},
        {"P3.99 refused", [](sim::DriveSimulator& s) { s.LackParam(1, 3, 99, true); }, false, false, {}},
        {"a model code the program does not know", [](sim::DriveSimulator&) {}, true, false, {}},
        {"a known drive", [](sim::DriveSimulator&) {}, false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartDrive(c.unknownModel, c.fault));
        CUieFileAmpDlg dialog(nullptr);
        dialog.show();
        const std::string modelBefore = dialog.GetModelName();
        MessageBoxRecorder boxes;
        const int rc = dialog.PrepareFromDrive();
        EXPECT_EQ(rc == 0, c.succeeds) << rc;
        EXPECT_EQ(Texts(boxes), c.boxes);
        if (!c.succeeds) {
            EXPECT_EQ(dialog.GetOptionCount(), 0);
            EXPECT_EQ(dialog.GetModelName(), modelBefore);
            continue;
        }
        EXPECT_NE(dialog.GetModelName(), modelBefore);
        EXPECT_FALSE(dialog.GetModelName().empty());
        EXPECT_EQ(dialog.GetModelKind(), 0);
        // The group selection dialog counts the same groups of the same set.
        CPrmMaruMSelectFuncDlg::GroupRecords records{};
        EXPECT_EQ(dialog.GetOptionCount(),
                  CPrmMaruMSelectFuncDlg::FillGroups(dialog.WorkSet(), CPrmMaruMSelectFuncDlg::Variant::Set,
                                                     records, true, true));
        EXPECT_GT(dialog.GetOptionCount(), 1);
    }
}

// OK on the drive source: a drive that cannot be prepared ends the dialog
// with Cancel and says what stopped it and which entry failed; a drive that
// answered is not called unreachable.
TEST_F(NewSetDlg, OkOnADriveThatCannotBePreparedCancels) {
    const struct {
        const char* what;
        std::function<void(sim::DriveSimulator&)> fault;
        bool unknownModel;
        QStringList boxes;
    } cases[] = {
        {"a silent station",
         [](sim::DriveSimulator& s) { s.SetOffline(1, true); },
         false,
         {platform::resString(14963u)}},
        {"P3.99 refused",
         [](sim::DriveSimulator& s) { s.LackParam(1, 3, 99, true); },
         false,
         {PreparationFailedText(cindral::kNoSuchParameter, 1)}},
        {"a model code the program does not know",
         [](sim::DriveSimulator&) {},
         true,
         {PreparationFailedText(cindral::kParaSetUnknownModel, 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartDrive(c.unknownModel, c.fault));
        CUieFileAmpDlg dialog(nullptr);
        dialog.show();
        MessageBoxRecorder boxes;
        ASSERT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
        EXPECT_EQ(Texts(boxes), c.boxes);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(NewSetDlg, TheSourceRadiosSwitchTheListsFromTheKeyboard) {
    CUieFileAmpDlg dialog(nullptr);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, testsupport::kHungTestMs));
    QRadioButton* drive = dialog.SourceRadio(CUieFileAmpBase::Drive);
    drive->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), drive);
    // Up goes to the file radio, up again to the model radio.
    QTest::keyClick(drive, Qt::Key_Up);
    EXPECT_TRUE(dialog.SourceRadio(CUieFileAmpBase::File)->isChecked());
    EXPECT_FALSE(dialog.OptionsButton()->isEnabled());
    EXPECT_TRUE(dialog.DriveList()->isEnabled()) << "the file radio leaves the drive list as it was";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(dialog.SourceRadio(CUieFileAmpBase::Model)->isChecked());
    EXPECT_TRUE(dialog.ModelList()->isEnabled());
    EXPECT_FALSE(dialog.DriveList()->isEnabled());
    // Tab reaches the model list; Down chooses the second model.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog.ModelList());
    QTest::keyClick(dialog.ModelList(), Qt::Key_Down);
    EXPECT_EQ(dialog.ModelList()->currentText(), "ZMT-G-E");
    // Enter is OK: the model source needs no drive.
    MessageBoxRecorder boxes;
    QTest::keyClick(dialog.ModelList(), Qt::Key_Return);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSource(), CUieFileAmpBase::Model);
    EXPECT_EQ(dialog.GetModelKind(), 1);
}

// The position-table twin: no options, and the drive radio gives the drive
// list back after the model radio took it.
TEST_F(NewSetDlg, ThePositionTableDialogGivesTheDriveListBack) {
    theApp.LoadServoTypes();
    CUieFileAmpPdcDlg dialog(nullptr);
    dialog.show();
    EXPECT_FALSE(dialog.OptionsButton()->isVisible());
    EXPECT_FALSE(dialog.ModelList()->isEnabled());
    std::vector<QString> enabledTypes;
    for (int type = 0; type < theApp.GetNumOfServo(); ++type) {
        std::string name;
        int enabled = 0;
        if (theApp.GetServoType(type, &name, &enabled) && enabled)
            enabledTypes.push_back(QString::fromStdString(name));
    }
    ASSERT_FALSE(enabledTypes.empty());
    QStringList listed = Items(*dialog.ModelList());
    EXPECT_EQ(listed, QStringList(enabledTypes.begin(), enabledTypes.end()));
    ClickRadio(dialog.SourceRadio(CUieFileAmpBase::Model));
    EXPECT_TRUE(dialog.ModelList()->isEnabled());
    EXPECT_FALSE(dialog.DriveList()->isEnabled());
    ClickRadio(dialog.SourceRadio(CUieFileAmpBase::Drive));
    EXPECT_FALSE(dialog.ModelList()->isEnabled());
    EXPECT_TRUE(dialog.DriveList()->isEnabled());
    ASSERT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSource(), CUieFileAmpBase::Drive);
    EXPECT_EQ(dialog.GetConnectionEntry(), 1);
}

// The commands through the main window's real actions.
struct NewSetCommand : NewSetDlg {
    void SetUp() override {
        NewSetDlg::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WriteMainIniInt("FileSerive", "InitialDialog", 0));
        theApp.SetFileKind(1); // not the kind the commands are to set
        theApp.AddDocTemplate(MakePrmDocTemplate());
        theApp.AddFrameCommands(InstallNewSetCommands);
        ASSERT_TRUE(theApp.InitInstance({}));
    }
    void TearDown() override {
        platform::setFileDialogAnswerer({});
        theApp.ExitInstance();
        NewSetDlg::TearDown();
    }
    static std::vector<CUieDocument*> Documents() {
        const auto& docs = theApp.GetDocTemplates().front()->GetDocuments();
        return {docs.begin(), docs.end()};
    }
    // Runs 18776 with `answer` acting on the source dialog.
    void RunNewParamSet(std::function<void(CUieFileAmpDlg&)> answer) {
        // The person acts once the dialog is on the screen.
        OnModal<CUieFileAmpDlg> act([&answer](CUieFileAmpDlg& dialog) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kHungTestMs));
            answer(dialog);
        });
        ASSERT_TRUE(testsupport::RunCommand(*theApp.GetMainWnd(), cmd::NewParamSetFromSource));
        ASSERT_TRUE(act.Done());
    }
};

TEST_F(NewSetCommand, TheDriveSourceWithChosenGroupsReadsANewDocumentWithThoseFlags) {
    // The configuration forces group 0 on; the user adds group 2.
    ASSERT_TRUE(WriteModelIniString("OptionList", "ItemList0", "1", 0));
    SetDriveValue(1, 1, 4, 21);
    int groups = 0;
    RunNewParamSet([&groups](CUieFileAmpDlg& dialog) {
        OnModal<CPrmMaruMSelectFuncDlg> choose([](CPrmMaruMSelectFuncDlg& select) {
            auto* all = select.findChild<QCheckBox*>(QStringLiteral("c2557"));
            auto* list = select.findChild<QListWidget*>(QStringLiteral("c2374"));
            if (all->isChecked())
                QTest::mouseClick(all, Qt::LeftButton);
            ASSERT_TRUE(list->isEnabled());
            ASSERT_GE(list->count(), 3);
            EXPECT_EQ(list->item(0)->checkState(), Qt::Checked) << "the forced group is offered checked";
            for (int i = 1; i < list->count(); ++i)
                list->item(i)->setCheckState(i == 2 ? Qt::Checked : Qt::Unchecked);
            EXPECT_TRUE(ClickButton(select, QDialogButtonBox::Ok));
        });
        ASSERT_TRUE(dialog.OptionsButton()->isEnabled());
        QTest::mouseClick(dialog.OptionsButton(), Qt::LeftButton);
        EXPECT_TRUE(choose.Done());
        groups = dialog.GetOptionCount();
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
    });
    ASSERT_GE(groups, 3);
    ASSERT_EQ(Documents().size(), 1u);
    auto* doc = qobject_cast<CPrmEditDoc*>(Documents().front());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(theApp.GetFileKind(), 0) << "the drive's model kind";
    const SPrdPara_Data* set = doc->GetDataSet()->Record();
    for (int i = 0; i < groups; ++i)
        EXPECT_EQ(+set->optionFlags[i], i == 0 || i == 2 ? 1 : 0) << "group " << i;
    // The set was read from the drive: the value changed there shows.
    EXPECT_EQ(+prmtest::Param(*doc->GetDataSet(), 1, 4)->value, 21);
}

TEST_F(NewSetCommand, TheModelSourceOpensAnOfflineDocumentWithNothingOnTheLine) {
    const std::uint64_t requestsBefore = simulator->Counters().requests;
    RunNewParamSet([](CUieFileAmpDlg& dialog) {
        ClickRadio(dialog.SourceRadio(CUieFileAmpBase::Model));
        EXPECT_TRUE(dialog.SourceRadio(CUieFileAmpBase::Model)->isChecked());
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
    });
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(theApp.GetFileKind(), 1) << "the model table's kind";
    EXPECT_EQ(simulator->Counters().requests, requestsBefore);
}

TEST_F(NewSetCommand, TheFileSourceAsksForAParameterFile) {
    std::vector<platform::FileDialogRequest> asked;
    platform::setFileDialogAnswerer([&asked](const platform::FileDialogRequest& request) {
        asked.push_back(request);
        return QString();
    });
    RunNewParamSet([](CUieFileAmpDlg& dialog) {
        ClickRadio(dialog.SourceRadio(CUieFileAmpBase::File));
        EXPECT_TRUE(dialog.SourceRadio(CUieFileAmpBase::File)->isChecked());
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
    });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, platform::FileDialogRequest::Open);
    EXPECT_TRUE(asked[0].filter.contains(QStringLiteral("*.FPD"), Qt::CaseInsensitive))
        << asked[0].filter.toStdString();
    EXPECT_FALSE(asked[0].filter.contains(QStringLiteral("*.PDC"), Qt::CaseInsensitive));
    EXPECT_TRUE(Documents().empty());
}

// A third series, whose sets the chart tree groups in full: QA100 under
// another name and series, in the program's model folder, with one more
// group of a single entry, which the tree of the first two series leaves out.
void InstallThirdSeries(const testsupport::TempProgramFolder& folder) {
    QByteArray text =
        QByteArray::fromStdString(testsupport::ReadFile(QUILLMARK_SOURCE_DIR "/data/models/QA100.model"));
    text.replace("model.name=QA100", "model.name=QZ900")
        .replace("model.kind=0", "model.kind=2")
        .replace("model.series=0", "model.series=2");
    text += "4.60;Option slot mode;;0;0;1;0;0;V;1;D;1;0:Off|1:On\n";
    folder.WriteFile("models/QZ900.model", text.toStdString());
}

// The labels of a window's group tree, top to bottom.
QStringList TreeLabels(CPrmEditView& view) {
    QStringList labels;
    QTreeWidget* tree = view.ChartPage()->Tree();
    for (QTreeWidgetItem* item = tree->topLevelItem(0); item; item = tree->itemBelow(item))
        labels << item->text(0);
    return labels;
}

// A person clicks tab `index` of the window's sheet.
void ClickTab(CPrmEditView& view, int index) {
    QTabBar* bar = view.Sheet()->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Each window keeps the kind it was opened for: another window opened for
// another series changes neither the kind the first reports nor how its tree
// groups, when the first shows its tree anew.
TEST_F(NewSetCommand, AWindowKeepsItsKindWhenASetOfAnotherSeriesOpens) {
    InstallThirdSeries(folder);
    const QString thirdSeriesFile = QString::fromStdString(folder.FilePath("third.FPD"));
    {
        auto set = std::make_unique<CPrmDataSet>(2);
        ASSERT_EQ(set->NewDefaultSet(0), 0);
        ASSERT_EQ(set->SaveToFile(thirdSeriesFile), 0);
    }
    const auto openThirdSeriesFile = [&] {
        platform::setFileDialogAnswerer([&](const platform::FileDialogRequest&) { return thirdSeriesFile; });
        ASSERT_TRUE(testsupport::RunCommand(*theApp.GetMainWnd(), cmd::FileOpen));
        platform::setFileDialogAnswerer({});
    };
    const auto newModelTableSet = [&] {
        RunNewParamSet([](CUieFileAmpDlg& dialog) {
            ClickRadio(dialog.SourceRadio(CUieFileAmpBase::Model));
            EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
        });
    };
    const struct {
        const char* what;
        std::function<void()> openFirst, openSecond;
        int firstKind;
        bool showsLoneGroup;
    } cases[] = {
        {"a third-series file, then a new set of the model table", openThirdSeriesFile, newModelTableSet, 2,
         true},
        {"a new set of the model table, then a third-series file", newModelTableSet, openThirdSeriesFile, 1,
         false},
    };
    const QString loneGroup = QStringLiteral("P4 -- Application 2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (CUieDocument* document : Documents())
            document->OnCloseDocument();
        testsupport::LetPostedWorkRun();
        ASSERT_NO_FATAL_FAILURE(c.openFirst());
        ASSERT_EQ(Documents().size(), 1u);
        auto* first = qobject_cast<CPrmEditDoc*>(Documents().front());
        ASSERT_NE(first, nullptr);
        auto* view = qobject_cast<CPrmEditView*>(first->GetViews().front());
        ASSERT_NE(view, nullptr);
        testsupport::LetPostedWorkRun();
        const QStringList treeBefore = TreeLabels(*view);
        ASSERT_FALSE(treeBefore.isEmpty());
        EXPECT_EQ(treeBefore.contains(loneGroup), c.showsLoneGroup);
        EXPECT_EQ(view->GetFileKind(), c.firstKind);

        ASSERT_NO_FATAL_FAILURE(c.openSecond());
        ASSERT_EQ(Documents().size(), 2u);
        testsupport::LetPostedWorkRun();

        // The person goes back to the first window and shows its tree anew.
        ClickTab(*view, 1);
        ClickTab(*view, 0);
        EXPECT_EQ(view->GetFileKind(), c.firstKind);
        EXPECT_EQ(first->GetFileKind(), c.firstKind);
        EXPECT_EQ(TreeLabels(*view), treeBefore);
    }
}

TEST_F(NewSetCommand, TheNewPositionTableCommandWaitsForItsDocumentKind) {
    EXPECT_TRUE(theApp.GetMainWnd()->QueryCommandState(cmd::NewParamSetFromSource).IsEnabled());
    EXPECT_FALSE(theApp.GetMainWnd()->QueryCommandState(cmd::NewPositionTableFromSource).IsEnabled());
}

} // namespace
