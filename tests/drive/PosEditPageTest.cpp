// The position table page in the program against a simulated drive on a
// pseudo-terminal (entry 3, station 1), driven as a person does: typing into
// the panel and tabbing away, double-click and type in place, the right
// button and the context-menu key, the buttons and their dialogs, Save.
#include "Beep.h"
#include "CommandIds.h"
#include "ConnectedSetData.h"
#include "ConnectionsFixture.h"
#include "FileDialog.h"
#include "FlexGrid.h"
#include "LanguagePack.h"
#include "Link.h"
#include "MainFrame.h"
#include "OnModal.h"
#include "PosEditDlg.h"
#include "PosEditDoc.h"
#include "PosEditDocTemplate.h"
#include "PosEditSetting.h"
#include "PosEditView.h"
#include "PosTableFile.h"
#include "PosTableTransfer.h"
#include "PosWriteSelDlg.h"
#include "RecentFiles.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <set>

using testsupport::MessageBoxRecorder;
using testsupport::OnModal;
using testsupport::RunCommand;
using testsupport::TempProgramFolder;
using testsupport::TypeInto;

namespace {

constexpr int kStation = 1;
constexpr unsigned kBlue = CPosEditDlg::kBlue;
constexpr unsigned kRed = CPosEditDlg::kRed;

// SetUp starts the program against one simulated station, but a test has no page until it calls
// Open. The pointers to document, view, page and grid are all set there, so the helpers that use
// them must not be called earlier.
struct PosEditPage : ::testing::Test {
    void SetUp() override {
        sim::SimulatorOptions options;
        options.stations = {{kStation, ""}};
        simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        ASSERT_TRUE(simulator->Start(&error)) << error;
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[ServoType]\nNumOfServo=1\n"
                                          "[INIFILE]\nIniFile0_ENG=Servo0.ini\nIniFile0=Servo0.ini\n");
        folder.WriteFile("Servo0.ini", "");
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{3, kStation, "Axis X"}}, 3));
        CConnectedSetData().setnState();
        ASSERT_NO_FATAL_FAILURE(UseSimulatorPort(*simulator));
        theApp.AddDocTemplate(MakePosEditDocTemplate());
        ASSERT_TRUE(theApp.InitInstance({}));
        frame = theApp.GetMainWnd();
    }
    void TearDown() override {
        // Clears the flag so that shutting down has no changed table to ask about. The document is
        // null when a test ended before Open got that far.
        if (doc)
            doc->SetModifiedFlag(false);
        theApp.ExitInstance();
        drivecall::ClosePort();
        simulator.reset();
    }

    // Opens `table` saved as a file and waits for the page's first refresh.
    void Open(const SPosTableData& table) {
        // The table reaches the page the way a person's would, through a saved file. The same path
        // is used later by the tests that look at what Save wrote.
        path = QString::fromStdString(folder.FilePath("TABLE.PDC"));
        ASSERT_EQ(PosTableSave(QFile::encodeName(path).constData(), &table), 0);
        ASSERT_NE(theApp.OpenDocumentFile(path), nullptr);
        view = qobject_cast<CPosEditView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        doc = view->GetPosDocument();
        page = view->EditPage();
        grid = page->Grid();
        // The page fills its grid some time after the document opens. The number in the last row,
        // 15, is awaited as the sign that the filling is complete; checks made earlier could read
        // empty cells.
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->GetTextMatrix(15, 0) == QStringLiteral("15"); },
                                    testsupport::kHungTestMs));
        // A large window keeps the clicked cells in view, and an active one is needed because the
        // edits are applied by focus changes, which an inactive window does not get.
        page->window()->resize(1200, 800);
        page->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page->window(), testsupport::kHungTestMs));
    }
    SPosTableData& Table() { return *doc->GetTable(); }
    // The grid gives the colour of its current cell only, so the cell is moved there and back.
    // Without the way back, a colour check would change the position that later keyboard steps
    // start from.
    unsigned Fore(int row, int col) {
        const int oldRow = grid->GetRow(), oldCol = grid->GetCol();
        grid->SetRow(row);
        grid->SetCol(col);
        const unsigned color = grid->GetCellForeColor();
        grid->SetRow(oldRow);
        grid->SetCol(oldCol);
        return color;
    }
    // Unlike Fore, this leaves the grid's current cell where it looked.
    unsigned Back(int row, int col) {
        grid->SetRow(row);
        grid->SetCol(col);
        return grid->GetCellBackColor();
    }
    // The cells painted red, as (row, column).
    std::set<std::pair<int, int>> RedCells() {
        // Goes through the 15 point rows and the columns 1 to 9; the header row and the number
        // column are left out. Comparing the whole set shows both that the right cells are red and
        // that no others are.
        std::set<std::pair<int, int>> red;
        for (int row = 1; row <= 15; ++row)
            for (int col = 1; col <= 9; ++col)
                if (Fore(row, col) == kRed)
                    red.insert({row, col});
        return red;
    }
    template <class T> T* Control(const char* name) {
        // Looks the control up by its object name below the page. The expectation reports a
        // missing control by that name, which a null pointer alone would not tell.
        T* control = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QPoint CellCentre(int row, int col) { return grid->CellRect(row, col).center(); }
    // A person's double click: the first click, then the second.
    void DoubleClick(int row, int col) {
        // Mouse events go to the viewport, since the cell rectangles are in its coordinates.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(row, col));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(row, col));
    }
    // Rows count from 1 because row 0 is the header, points from 0: row 4 shows `Points[3]`. The
    // assertion makes sure that the panel has followed the click before a test types into it.
    void SelectRow(int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(row, 1));
        ASSERT_EQ(page->CurrentPoint(), row - 1);
    }
    // Point codes the simulator was asked to write since `from`.
    std::vector<int> WrittenPoints(std::uint64_t from) {
        // Gives the codes in the order sent. The filter takes point writes only, so parameters
        // that go with them do not appear in the result.
        std::vector<int> points;
        for (const sim::LoggedRequest& request : simulator->RequestLogSince(from))
            if (request.access == 0x51 && request.area == 7)
                points.push_back(request.index);
        return points;
    }
    // The last request heard so far: what comes after it is new.
    std::uint64_t LogMark() { return simulator->LastRequest(); }

    TempProgramFolder folder{false};
    std::unique_ptr<sim::DriveSimulator> simulator;
    CMainFrame* frame = nullptr;
    CPosEditView* view = nullptr;
    // Like the view, page and grid beside it, a pointer to something the application owns; null
    // until Open succeeds, which TearDown relies on.
    CPosEditDoc* doc = nullptr;
    CPosEditDlg* page = nullptr;
    CUieFlexGrid* grid = nullptr;
    QString path;
};

// Clicks a radio on its round mark, where a click always hits the button.
void ClickRadio(QRadioButton& radio) {
    QTest::mouseClick(&radio, Qt::LeftButton, {}, QPoint(7, radio.height() / 2));
}

SPosTableData TableWithDecimals(int decimals) {
    SPosTableData table = PosTableNewRecord();
    table.nDecimals = decimals;
    return table;
}

} // namespace

// The grid has 16 rows and 10 columns: 15 points and 9 fields, with a header row and a number
// column. Opening a file must leave everything blue, even a value such as -1234 that differs from
// a new table's, because red marks edits and not unusual values.
TEST_F(PosEditPage, LayoutShowsEveryPointInBlue) {
    SPosTableData table = TableWithDecimals(2);
    // With 2 decimals the raw value -1234 is shown as "-12.34", in row 3 because the index counts
    // from 0.
    table.Points[2].lPosition = -1234;
    ASSERT_NO_FATAL_FAILURE(Open(table));
    EXPECT_EQ(grid->GetRows(), 16);
    EXPECT_EQ(grid->GetCols(), 10);
    EXPECT_EQ(grid->GetTextMatrix(3, 3), QStringLiteral("-12.34"));
    EXPECT_EQ(grid->GetTextMatrix(1, 8), QStringLiteral("0xff"));
    EXPECT_EQ(grid->GetTextMatrix(1, 1), platform::resString(15071));
    EXPECT_TRUE(RedCells().empty());
    EXPECT_EQ(Fore(7, 4), kBlue);
    EXPECT_EQ(Control<QLineEdit>("c11025")->text(), QStringLiteral("0.01"));
    // The sheet's tab names the page.
    QTabWidget* tabs = nullptr;
    // Climbs from the page through its parents to the first tab widget, so the test does not
    // depend on how many widgets lie between them.
    for (QWidget* up = page->parentWidget(); up && !tabs; up = up->parentWidget())
        tabs = qobject_cast<QTabWidget*>(up);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Position Table"));
}

// Typed values are converted exactly and bounded, stored when the box loses
// the focus, shown back, and paint only their own cell red.
TEST_F(PosEditPage, PanelValueAppliedWhenTabbingAway) {
    ASSERT_NO_FATAL_FAILURE(Open(TableWithDecimals(2)));
    ASSERT_NO_FATAL_FAILURE(SelectRow(4));
    // Cleared so that the flag checked after the first edit can only come from that edit.
    doc->SetModifiedFlag(false);
    QLineEdit* speed = Control<QLineEdit>("c11025");
    // Chosen because 0.29 times 100 is slightly less than 29 in binary floating point; cutting
    // that off would store 28. The stored 29 shows that the text is converted exactly.
    TypeInto(*speed, QStringLiteral("0.29"));
    QTest::keyClick(speed, Qt::Key_Tab);
    EXPECT_EQ(Table().Points[3].lSpeed, 29);
    EXPECT_EQ(grid->GetTextMatrix(4, 4), QStringLiteral("0.29"));
    EXPECT_TRUE(Table().Points[3].bModified);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(RedCells(), (std::set<std::pair<int, int>>{{4, 4}}));

    QLineEdit* position = Control<QLineEdit>("c2953");
    // The position follows the table's decimals: with 2 of them "12.5" becomes 1250 and is shown
    // again with both places, "12.50".
    TypeInto(*position, QStringLiteral("12.5"));
    QTest::keyClick(position, Qt::Key_Tab);
    EXPECT_EQ(Table().Points[3].lPosition, 1250);
    EXPECT_EQ(position->text(), QStringLiteral("12.50"));

    QLineEdit* value5 = Control<QLineEdit>("c11026");
    // 700 with two places would be 70000, beyond the field's limit of 65535. The value is held at
    // the limit and the box shows it as "655.35" instead of the typed text.
    TypeInto(*value5, QStringLiteral("700"));
    QTest::keyClick(value5, Qt::Key_Tab);
    EXPECT_EQ(Table().Points[3].lValue5, 65535);
    EXPECT_EQ(value5->text(), QStringLiteral("655.35"));

    QLineEdit* code = Control<QLineEdit>("c11031");
    TypeInto(*code, QStringLiteral("0x1F"));
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_EQ(Table().Points[3].byCode, 0x1F);
    EXPECT_EQ(code->text(), QStringLiteral("0x1f"));
}

// Leaving a box is not yet a change: the value has to differ from the one held. Otherwise merely
// tabbing through the panel would mark points for writing and paint cells red.
TEST_F(PosEditPage, EqualOrEmptyValueChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(Open(TableWithDecimals(0)));
    doc->SetModifiedFlag(false);
    QLineEdit* speed = Control<QLineEdit>("c11025");
    // The speed keeps its two places although the table has 0 decimals, so "0.01" is the raw value
    // 1 that the point already holds.
    TypeInto(*speed, QStringLiteral("0.01"));
    QTest::keyClick(speed, Qt::Key_Tab);
    // An empty speed box leaves the held value alone. The position box is stricter: there an empty
    // text is refused with a beep, as a later test shows.
    TypeInto(*speed, QString());
    QTest::keyClick(speed, Qt::Key_Tab);
    EXPECT_EQ(Table().Points[0].lSpeed, 1);
    EXPECT_FALSE(Table().Points[0].bModified);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(RedCells().empty());
}

// A radio has no text to finish, so the table must be right straight after the click, without a
// change of focus. The three clicks touch three different fields, and exactly their three cells in
// row 2 turn red.
TEST_F(PosEditPage, RadiosStoreAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Open(TableWithDecimals(0)));
    ASSERT_NO_FATAL_FAILURE(SelectRow(2));
    ClickRadio(*Control<QRadioButton>("c2949"));
    ClickRadio(*Control<QRadioButton>("c2951"));
    ClickRadio(*Control<QRadioButton>("c2631"));
    EXPECT_EQ(Table().Points[1].byMode1, 2);
    EXPECT_EQ(Table().Points[1].byMode2, 1);
    EXPECT_EQ(Table().Points[1].bEnabled, 0);
    EXPECT_EQ(RedCells(), (std::set<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 9}}));
}

TEST_F(PosEditPage, InPlaceEditOverTheCellAppliedOnFocusLoss) {
    ASSERT_NO_FATAL_FAILURE(Open(TableWithDecimals(1)));
    QLineEdit* edit = page->InPlaceEdit();
    // Columns 2 and 9 are tried before column 3, so that the editor staying hidden is checked
    // while it has not yet been opened.
    DoubleClick(5, 2);
    EXPECT_FALSE(edit->isVisible()) << "mode 1 changes only by radio and popup";
    DoubleClick(5, 9);
    EXPECT_FALSE(edit->isVisible());

    DoubleClick(5, 3);
    ASSERT_TRUE(edit->isVisible());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
    // The cell's rectangle is in viewport coordinates and the editor's in those of the page, so
    // the corner is mapped before they are compared. A few pixels of difference in width are
    // allowed for borders.
    const QRect cell(grid->viewport()->mapTo(page, grid->CellRect(5, 3).topLeft()),
                     grid->CellRect(5, 3).size());
    EXPECT_TRUE(edit->geometry().contains(cell.center()));
    EXPECT_LE(std::abs(edit->geometry().width() - cell.width()), 4);
    EXPECT_EQ(edit->text(), QStringLiteral("0.0"));
    // One decimal more than the table keeps. "-3.25" is stored as -32 and shown as "-3.2": the
    // extra place is dropped, not rounded up to -33.
    TypeInto(*edit, QStringLiteral("-3.25"));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(Table().Points[4].lPosition, -32);
    EXPECT_EQ(grid->GetTextMatrix(5, 3), QStringLiteral("-3.2"));
    EXPECT_EQ(Fore(5, 3), kRed);
}

// A text that is no number of its field beeps and stays to be corrected; the
// field keeps its value, and neither Write nor Save sends or stores anything
// while such a text is left in a box.
TEST_F(PosEditPage, ATextThatIsNoNumberReachesNeitherTheDriveNorTheFile) {
    ASSERT_NO_FATAL_FAILURE(Open(TableWithDecimals(2)));
    ASSERT_NO_FATAL_FAILURE(SelectRow(4));
    doc->SetModifiedFlag(false);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file as it was before any wrong text. It is compared again at the end, after a Save that
    // must have been held back.
    const QByteArray fileBefore = file.readAll();
    file.close();
    const SPosTablePoint before = Table().Points[3];
    // Clicks Write and expects it to stop before its question. A handler that rejects the choice
    // dialog is armed all the same, so a dialog that opened by mistake would end at once and show
    // up as Done instead of blocking the test.
    const auto clickWrite = [&] {
        const std::uint64_t mark = LogMark();
        OnModal<CPosWriteSelDlg> choice([](CPosWriteSelDlg& dialog) { dialog.reject(); });
        const std::uint64_t beeps = platform::beepCount();
        EXPECT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2943")));
        EXPECT_FALSE(choice.Done()) << "Write went on to ask what to write";
        // At least one and not exactly one: the click takes the focus from the box, and that may
        // beep in addition to the refusal by Write.
        EXPECT_GE(platform::beepCount() - beeps, 1u);
        EXPECT_TRUE(WrittenPoints(mark).empty());
    };

    // The in-place editor stays over its cell with the text.
    QLineEdit* edit = page->InPlaceEdit();
    DoubleClick(4, 7);
    ASSERT_TRUE(edit->isVisible());
    TypeInto(*edit, QStringLiteral("12x"));
    const std::uint64_t beeps = platform::beepCount();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(platform::beepCount() - beeps, 1u);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("12x"));
    clickWrite();
    // Typing a valid text is the way out: the editor closes, and since the value equals the one
    // held, the point stays unmarked for the comparison at the end.
    TypeInto(*edit, QStringLiteral("0.0")); // the value held
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_FALSE(edit->isVisible());

    // Each text is almost a number: "1e3" would pass a general floating-point parser, "1,5" uses a
    // comma, "0x" has a prefix without digits and "-0x1" a sign on a code. A text of this kind
    // must be refused whole, not read up to its first wrong character.
    const struct {
        const char* box;
        const char* text;
    } cases[] = {
        {"c2953", "1x5"},  {"c2953", "abc"},  {"c2953", "-"},     {"c2953", ""},      {"c11025", "7x"},
        {"c11025", "1e3"}, {"c11026", "1,5"}, {"c11031", "0x1G"}, {"c11031", "-0x1"}, {"c11031", "0x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " \"" + c.text + '"');
        QLineEdit* box = Control<QLineEdit>(c.box);
        TypeInto(*box, QString::fromLatin1(c.text));
        const std::uint64_t boxBeeps = platform::beepCount();
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(platform::beepCount() - boxBeeps, 1u);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.text));
    }
    // Compares all bytes of the point, the mark included, so a refused text may not even leave the
    // point marked as changed.
    EXPECT_EQ(std::memcmp(&Table().Points[3], &before, sizeof before), 0);
    EXPECT_FALSE(doc->IsModified());

    // A box the focus left with such a text holds Write and Save.
    clickWrite();
    // Set so that Save has something to do. If the save went through it would clear the flag, so a
    // flag still set shows that the save was held back.
    doc->SetModifiedFlag(true);
    RunCommand(*frame, cmd::FileSave);
    EXPECT_TRUE(doc->IsModified()) << "the save went on";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), fileBefore);
}

// Reset of a point changes only the fields that differ from the default.
TEST_F(PosEditPage, PopupResetsByRightButtonAndContextMenuKey) {
    // Row 7 gets two fields away from their defaults and row 10 one. Resetting the whole point
    // must paint just the two cells that change, although it covers all of the point's fields.
    SPosTableData table = TableWithDecimals(0);
    table.Points[6].byMode1 = 2;
    table.Points[6].lValue6 = 55;
    table.Points[9].lSpeed = 400;
    ASSERT_NO_FATAL_FAILURE(Open(table));

    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CellCentre(0, 3));
    EXPECT_TRUE(page->Popup() == nullptr || !page->Popup()->isVisible()) << "no popup on the header";
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CellCentre(7, 0));
    EXPECT_TRUE(page->Popup() == nullptr || !page->Popup()->isVisible()) << "no popup on the numbers";

    // Pressed and released separately, as a real button does, and then awaited, since the popup
    // may not be visible the moment the release returns.
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, CellCentre(7, 6));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, CellCentre(7, 6));
    QMenu* popup = page->Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, testsupport::kHungTestMs));
    ASSERT_EQ(popup->actions().size(), 2);
    EXPECT_EQ(popup->actions()[0]->text(), platform::resString(10131));
    EXPECT_EQ(popup->actions()[1]->text(), platform::resString(10132));
    // The second action resets the whole point, the first just the field under the pointer or the
    // current cell. The action is triggered directly and the popup closed by hand, so that the
    // second half of the test can see it open again.
    popup->actions()[1]->trigger();
    popup->close();
    EXPECT_EQ(Table().Points[6].byMode1, 0);
    EXPECT_EQ(Table().Points[6].lValue6, 0);
    EXPECT_EQ(RedCells(), (std::set<std::pair<int, int>>{{7, 2}, {7, 6}}));
    EXPECT_EQ(page->CurrentPoint(), 0) << "the popup does not change the panel's point";

    // The keyboard: move to row 10, column 4, and press the menu key.
    grid->activateWindow();
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, testsupport::kHungTestMs));
    // A keyboard request goes by the grid's current cell, so that cell is set first. It is also
    // the one whose centre the event below carries.
    grid->SetRow(10);
    grid->SetCol(4);
    // The menu key as the window system hands it to the focused widget.
    const QPoint at = grid->CellRect(10, 4).center();
    QContextMenuEvent key(QContextMenuEvent::Keyboard, at, grid->viewport()->mapToGlobal(at), {});
    QApplication::sendEvent(grid, &key);
    popup = page->Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, testsupport::kHungTestMs));
    popup->actions()[0]->trigger();
    popup->close();
    EXPECT_EQ(Table().Points[9].lSpeed, 1);
    EXPECT_EQ(grid->GetTextMatrix(10, 4), QStringLiteral("0.01"));
}

// Decimals change: column 3 red, the raw values stay, the document is
// modified, and the points keep their marks (no point is written for it).
TEST_F(PosEditPage, SettingsRepaintTheirColumnAndModifyOnlyTheDocument) {
    SPosTableData table = TableWithDecimals(0);
    // The raw 1250 must not change with the decimals; only its text does, from "1250" to "12.50"
    // with 2 decimals.
    table.Points[0].lPosition = 1250;
    ASSERT_NO_FATAL_FAILURE(Open(table));
    doc->SetModifiedFlag(false);
    OnModal<CPosEditSetting> answer([](CPosEditSetting& dialog) {
        // The dialog has to open with the table's present settings, so the preset radios are
        // checked before another one is clicked.
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("c2975"))->isChecked());
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("c2631"))->isChecked());
        ClickRadio(*dialog.findChild<QRadioButton*>(QStringLiteral("c2977")));
        EXPECT_TRUE(testsupport::ClickButton(dialog, QStringLiteral("c1")));
    });
    EXPECT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2946")));
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(Table().nDecimals, 2);
    EXPECT_EQ(Table().Points[0].lPosition, 1250);
    EXPECT_EQ(grid->GetTextMatrix(1, 3), QStringLiteral("12.50"));
    // Every position is shown differently with other decimals, so the whole column is expected in
    // red, but nothing outside it.
    std::set<std::pair<int, int>> column3;
    for (int row = 1; row <= 15; ++row)
        column3.insert({row, 3});
    EXPECT_EQ(RedCells(), column3);
    EXPECT_TRUE(doc->IsModified());
    for (const SPosTablePoint& point : Table().Points)
        EXPECT_FALSE(point.bModified);

    // No point carries a mark, so a write of the changed points sends no point at all. The table's
    // settings go along regardless, which is why the drive reports 2 decimals afterwards.
    const std::uint64_t mark = LogMark();
    OnModal<CPosWriteSelDlg> choice(
        [](CPosWriteSelDlg& dialog) { EXPECT_TRUE(testsupport::ClickButton(dialog, QStringLiteral("c1"))); });
    MessageBoxRecorder boxes;
    EXPECT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2943")));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(WrittenPoints(mark).empty());
    SPosTableData atDrive = PosTableNewRecord();
    ASSERT_EQ(PosTableReadDrive(kStation, &atDrive), 0);
    EXPECT_EQ(atDrive.nDecimals, 2);
}

// Covers the choice offered first, changed points only, and then the choice of all. After the
// first write the cell is still red and the document still modified: the colours and the flag are
// about the file, which has not been saved.
TEST_F(PosEditPage, WriteSendsChangedPointsAndKeepsTheRedCells) {
    ASSERT_NO_FATAL_FAILURE(Open(TableWithDecimals(0)));
    ASSERT_NO_FATAL_FAILURE(SelectRow(3));
    QLineEdit* value7 = Control<QLineEdit>("c11028");
    TypeInto(*value7, QStringLiteral("12.3"));
    const std::uint64_t mark = LogMark();
    OnModal<CPosWriteSelDlg> choice([](CPosWriteSelDlg& dialog) {
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("c2631"))->isChecked());
        EXPECT_TRUE(testsupport::ClickButton(dialog, QStringLiteral("c1")));
    });
    MessageBoxRecorder boxes;
    // The value still typed in the box goes along: the click takes the focus.
    EXPECT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2943")));
    EXPECT_TRUE(choice.Done());
    EXPECT_TRUE(boxes.Boxes().empty());
    // The table's third point, in row 3, has the code 0x03 on the line. No other point was edited,
    // so this is the complete list.
    EXPECT_EQ(WrittenPoints(mark), std::vector<int>{0x03});
    EXPECT_EQ(Fore(3, 7), kRed);
    EXPECT_TRUE(doc->IsModified());
    SPosTableData atDrive = PosTableNewRecord();
    ASSERT_EQ(PosTableReadDrive(kStation, &atDrive), 0);
    EXPECT_EQ(atDrive.Points[2].lValue7, 123);

    // Refused by the drive: message 15031.
    ASSERT_TRUE(simulator->RefuseServoArea(kStation, 7, 0xFFD5));
    // All points are chosen here because the write before has cleared the mark of the one changed
    // point. A second write of changed points would send none, and the drive would have no point
    // to refuse.
    OnModal<CPosWriteSelDlg> all([](CPosWriteSelDlg& dialog) {
        ClickRadio(*dialog.findChild<QRadioButton*>(QStringLiteral("c2632")));
        EXPECT_TRUE(testsupport::ClickButton(dialog, QStringLiteral("c1")));
    });
    EXPECT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2943")));
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().text, platform::resString(15031));
}

// A read paints everything blue, greys the point being executed, clears the
// marks and modifies the document; mode 1 = 3 shows "3" and checks no radio.
TEST_F(PosEditPage, ReadFromTheDrive) {
    // The drive and the file get tables that differ in decimals, position, speed and mode 2, so
    // that after the read each value shows where it came from.
    SPosTableData atDrive = TableWithDecimals(3);
    atDrive.Points[4].lPosition = 7777;
    atDrive.Points[6].lSpeed = 900;
    ASSERT_EQ(PosTableWriteDrive(kStation, true, &atDrive), 0);
    ASSERT_TRUE(simulator->ShowPointExecuting(kStation, 6));
    ASSERT_TRUE(simulator->SetPointMode1(kStation, 1, 3));
    SPosTableData local = TableWithDecimals(0);
    local.Points[0].byMode2 = 2;
    ASSERT_NO_FATAL_FAILURE(Open(local));
    ASSERT_NO_FATAL_FAILURE(SelectRow(2));
    // Makes one cell red beforehand; otherwise finding everything blue after the read would prove
    // nothing about repainting.
    ClickRadio(*Control<QRadioButton>("c2948"));
    ASSERT_EQ(Fore(2, 2), kRed);
    doc->SetModifiedFlag(false);

    MessageBoxRecorder boxes;
    // The queued Cancel answers the first question only. The later clicks find nothing queued and
    // go on, so the box count rises by one for a good read and by two when a failure message
    // follows.
    boxes.QueueAnswer(QMessageBox::Cancel);
    EXPECT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2942")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(15026));
    EXPECT_EQ(Table().nDecimals, 0) << "cancelled at the question";

    ASSERT_NO_FATAL_FAILURE(SelectRow(1));
    EXPECT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2942")));
    EXPECT_EQ(boxes.Boxes().size(), 2u) << "no failure message";
    EXPECT_EQ(Table().nDecimals, 3);
    // The raw 7777 is shown with the 3 decimals that were read together with it, so the settings
    // must be in the table before the grid is painted.
    EXPECT_EQ(grid->GetTextMatrix(5, 3), QStringLiteral("7.777"));
    EXPECT_EQ(grid->GetTextMatrix(1, 2), QStringLiteral("3"));
    EXPECT_TRUE(RedCells().empty());
    EXPECT_EQ(Fore(2, 2), kBlue);
    EXPECT_EQ(Back(6, 5), CPosEditDlg::kGrey);
    EXPECT_EQ(Back(5, 5), CPosEditDlg::kWhite);
    EXPECT_TRUE(doc->IsModified());
    for (const SPosTablePoint& point : Table().Points)
        EXPECT_FALSE(point.bModified);
    // Mode 1 of point 1 is 3, and the panel has radios for 0, 1 and 2. None of them may stay
    // checked, as that would show a value the point does not have.
    for (const char* name : {"c2947", "c2948", "c2949"})
        EXPECT_FALSE(Control<QRadioButton>(name)->isChecked()) << name;
    EXPECT_TRUE(Control<QRadioButton>("c2950")->isChecked()) << "mode 2 shows its own value";

    // A drive that stops answering: message 15030 and the table stays.
    ASSERT_TRUE(simulator->SilenceAfter(kStation, 3));
    EXPECT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2942")));
    ASSERT_EQ(boxes.Boxes().size(), 4u);
    EXPECT_EQ(boxes.Boxes()[3].text, platform::resString(15030));
    EXPECT_EQ(Table().Points[4].lPosition, 7777);
}

// The boxes are counted through three clicks: one after the refused question, three after a
// question and its success message, five after a question and its failure message. The mark is not
// moved in between, so the search for the command covers everything since the first click.
TEST_F(PosEditPage, DriveCommandAfterTheQuestion) {
    ASSERT_NO_FATAL_FAILURE(Open(TableWithDecimals(0)));
    MessageBoxRecorder boxes;
    std::uint64_t mark = LogMark();
    boxes.QueueAnswer(QMessageBox::Cancel);
    EXPECT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2944")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(15025));
    // Checked before the second click: cancelling must keep the line quiet altogether, not just
    // hold back the command itself.
    EXPECT_TRUE(simulator->RequestLogSince(mark).empty());

    EXPECT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2944")));
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[2].text, platform::resString(15029));
    bool sent = false;
    for (const sim::LoggedRequest& request : simulator->RequestLogSince(mark))
        sent = sent || (request.trialCode == 34 && request.trialValue == 1 && request.station == kStation);
    EXPECT_TRUE(sent);

    simulator->SetOffline(kStation, true);
    EXPECT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2944")));
    ASSERT_EQ(boxes.Boxes().size(), 5u);
    EXPECT_EQ(boxes.Boxes()[4].text, platform::resString(15028));
}

// Save stores a value still typed, and the refresh after it paints the cells
// blue while the points keep their marks.
TEST_F(PosEditPage, SaveAppliesTheTypedValueAndRefreshes) {
    ASSERT_NO_FATAL_FAILURE(Open(TableWithDecimals(1)));
    ASSERT_NO_FATAL_FAILURE(SelectRow(2));
    QLineEdit* value6 = Control<QLineEdit>("c11027");
    TypeInto(*value6, QStringLiteral("4.5"));
    ASSERT_TRUE(value6->hasFocus());
    // The command runs without moving the focus, so the box does not apply its value by losing it.
    // Save has to fetch the typed value itself before it writes the file.
    ASSERT_TRUE(RunCommand(*frame, cmd::FileSave));
    EXPECT_EQ(Table().Points[1].lValue6, 45);
    EXPECT_FALSE(doc->IsModified());
    SPosTableData saved = PosTableNewRecord();
    ASSERT_EQ(PosTableLoad(QFile::encodeName(path).constData(), 0, 1, &saved), 0);
    EXPECT_EQ(saved.Points[1].lValue6, 45);
    // Checked before any waiting: the value was applied as an edit, which paints the cell red, and
    // the refresh that turns it blue comes afterwards.
    EXPECT_EQ(Fore(2, 6), kRed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RedCells().empty(); }, testsupport::kHungTestMs));
    // Saving to a file does not bring the value to the drive, so the point must still go with the
    // next write of changed points.
    EXPECT_TRUE(Table().Points[1].bModified);
}

// The view has to answer for these commands itself: true says that it handled the request, and the
// state then has to be disabled. A new `ui` is made for each command, so the result of one cannot
// pass for the next.
TEST_F(PosEditPage, PrintCommandsDisabled) {
    ASSERT_NO_FATAL_FAILURE(Open(TableWithDecimals(0)));
    for (int id : {57605, cmd::FilePrintSetup, cmd::FilePrint, cmd::FilePrintPreview}) {
        CUieCmdUI ui;
        EXPECT_TRUE(view->OnUpdateCmdUI(id, ui)) << id;
        EXPECT_FALSE(ui.IsEnabled()) << id;
    }
    // Save is the document's, reached from the File menu (the tests below).
}

// Save As takes the name from the Save dialog, lists the file as recent,
// applies the value still open in the in-place editor, and refreshes.
TEST_F(PosEditPage, SaveAsThroughTheDialogListsTheFileAsRecent) {
    ASSERT_NO_FATAL_FAILURE(Open(TableWithDecimals(0)));
    const QString target = QString::fromStdString(folder.FilePath("OTHER.PDC"));
    // Removed first, so that finding it in the list later shows that this Save As put it there.
    platform::RecentFiles::Remove(target);
    const auto previous = platform::setFileDialogAnswerer([&](const platform::FileDialogRequest& request) {
        EXPECT_EQ(request.kind, platform::FileDialogRequest::Save);
        return target;
    });
    DoubleClick(8, 6);
    ASSERT_TRUE(page->InPlaceEdit()->isVisible());
    // Typed without clearing the editor. The stored 777 shows that the keys replace the text the
    // editor opened with and are not added to it.
    QTest::keyClicks(page->InPlaceEdit(), QStringLiteral("77.7"));
    ASSERT_TRUE(RunCommand(*frame, cmd::FileSaveAs));
    // The answerer refers to locals of this test, so the previous one is put back as soon as the
    // command has run.
    platform::setFileDialogAnswerer(previous);
    EXPECT_FALSE(page->InPlaceEdit()->isVisible());
    EXPECT_EQ(doc->GetPathName(), target);
    EXPECT_TRUE(platform::RecentFiles::List().contains(target));
    SPosTableData saved = PosTableNewRecord();
    ASSERT_EQ(PosTableLoad(QFile::encodeName(target).constData(), 0, 1, &saved), 0);
    EXPECT_EQ(saved.Points[7].lValue6, 777);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RedCells().empty(); }, testsupport::kHungTestMs));
    EXPECT_TRUE(Table().Points[7].bModified);
}

// The grid grows with the page; the panel and the buttons follow its bottom.
TEST_F(PosEditPage, GridGrowsAndTheRestFollowsTheBottom) {
    ASSERT_NO_FATAL_FAILURE(Open(TableWithDecimals(0)));
    QWidget* button = Control<QWidget>("c2942");
    QWidget* box = Control<QWidget>("c2953");
    const QRect gridBefore = grid->geometry();
    // Mapped to the page because a control may sit inside another widget, where its own position
    // would stay the same while the container moves.
    const QPoint buttonBefore = button->mapTo(page, QPoint());
    const QPoint boxBefore = box->mapTo(page, QPoint());
    // Resizes the page directly, so the expected growth is known exactly: 100 wide and 80 high.
    // The grid takes up all of it with its corner fixed, and the controls below move down by 80
    // without moving sideways.
    page->resize(page->size() + QSize(100, 80));
    const int dy = grid->geometry().height() - gridBefore.height();
    const int dx = grid->geometry().width() - gridBefore.width();
    EXPECT_EQ(dy, 80);
    EXPECT_EQ(dx, 100);
    EXPECT_EQ(grid->geometry().topLeft(), gridBefore.topLeft());
    EXPECT_EQ(button->mapTo(page, QPoint()), buttonBefore + QPoint(0, dy));
    EXPECT_EQ(box->mapTo(page, QPoint()), boxBefore + QPoint(0, dy));
}
