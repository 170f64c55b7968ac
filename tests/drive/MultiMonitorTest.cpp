// The multi-drive monitor end to end: opened by its command, refreshed from
// simulated drives, its buttons clicked as a person does.
#include "MultiMonitorFixture.h"

#include "LanguagePack.h"
#include "MultiMonitorSelectDlg.h"
#include "OnModal.h"
#include "WaitBound.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <chrono>
#include <functional>
#include <string>

using mmtest::MultiMonitorTest;
using namespace mmtest;

namespace {
constexpr int kEntries = 32;
// Widths are kept in whole pixels: 15 twips a pixel at 96 dpi.
constexpr int kPixelTwips = 15;

QPushButton* Button(QWidget& page, const char* name) {
    return page.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Whether the cell's text is painted whole: the text margins (3 pixels each
// side) and the grid line take 7 pixels of the cell's width.
bool ShowsWhole(const CUieFlexGrid& grid, int row, int col) {
    const int room = grid.CellRect(row, col).width() - 7;
    return QFontMetrics(grid.font()).horizontalAdvance(grid.GetTextMatrix(row, col)) <= room;
}
} // namespace

TEST_F(MultiMonitorTest, ColumnsHeadersRowsAndValuesOfEveryEntry) {
    ASSERT_NO_FATAL_FAILURE(Start({{1, ""}, {3, ""}}, {{3, 1, "Axis X"}, {5, 3, "Axis Z"}}, 3));
    simulator->PinMonitorSlot(1, 0, 1234);
    simulator->PinMonitorSlot(1, 1, -56);
    simulator->RaiseAlarm(3, 7);
    ASSERT_NO_FATAL_FAILURE(Open());
    // An unset entry's column is left as it is.
    grid->SetTextMatrix(kSlot0, 20, QStringLiteral("left"));
    ASSERT_TRUE(NextRefresh());

    ASSERT_EQ(grid->GetCols(), kEntries + 1);
    EXPECT_EQ(Cell(0, 0), "No.");
    EXPECT_EQ(grid->GetColWidth(0), 2340);
    EXPECT_EQ(grid->GetColAlignment(0), 1);
    for (int col = 1; col <= kEntries; ++col) {
        EXPECT_EQ(Cell(0, col), QString::number(col));
        if (col != 3 && col != 5) { // the model names widen these
            EXPECT_NEAR(grid->GetColWidth(col), 1400, kPixelTwips) << col;
        }
        EXPECT_EQ(grid->GetColAlignment(col), 7) << col;
    }
    EXPECT_EQ(RowTitles(),
              (std::vector<QString>{"Name", "Station", "Model", "Alarm", "State", "Slot0", "Slot1"}));
    // Even rows of the connection columns are grey, odd ones are not.
    for (int row = 1; row < grid->GetRows(); ++row)
        for (int col : {1, 17, kEntries}) {
            grid->SetRow(row);
            grid->SetCol(col);
            EXPECT_EQ(grid->GetCellBackColor(), row % 2 == 0 ? 0xC0C0C0u : 0u) << row << "," << col;
        }

    EXPECT_EQ(Cell(kName, 3), "Axis X");
    EXPECT_EQ(Cell(kStation, 3), "1");
    EXPECT_TRUE(Cell(kModel, 3).startsWith("QS700 ROM ")) << Cell(kModel, 3).toStdString();
    EXPECT_EQ(Cell(kAlarm, 3), "0");
    EXPECT_EQ(Cell(kSlot0, 3), "1234");
    EXPECT_EQ(Cell(kSlot1, 3), "-56");
    EXPECT_EQ(Cell(kName, 5), "Axis Z");
    EXPECT_EQ(Cell(kAlarm, 5), "7");
    EXPECT_EQ(Cell(kState, 5), "2"); // all-monitor byte 0: alarm
    EXPECT_EQ(Cell(kSlot0, 20), "left");
    EXPECT_EQ(Cell(kName, 20), "");

    // The command brings the one monitor forward.
    ASSERT_TRUE(testsupport::RunCommand(*theApp.GetMainWnd(), cmd::MultiMonitor));
    EXPECT_EQ(Kind().GetDocuments().size(), 1u);
}

TEST_F(MultiMonitorTest, EntryNotInUseShowsAnEmptyColumn) {
    ASSERT_NO_FATAL_FAILURE(Start({{1, ""}}, {{3, 1, "Axis X"}}, 3));
    // Entry 4 holds a station but is not in use.
    CConnectedSetData list;
    ASSERT_EQ(list.readData(), 0);
    stConnectedSet record{};
    record.inUse = 0;
    record.station = 1;
    ASSERT_EQ(list.setConntectionInf(4, &record, 0), 0);
    ASSERT_EQ(list.writeData(), 0);
    stConnectedSet stored{};
    ASSERT_EQ(list.getInformation(4, &stored), 0);
    ASSERT_EQ(stored.inUse, 0) << "the list must keep an entry that is not in use as such";
    ASSERT_NO_FATAL_FAILURE(Open());
    grid->SetTextMatrix(kSlot0, 4, QStringLiteral("old"));
    ASSERT_TRUE(NextRefresh());
    for (int row = 1; row < grid->GetRows(); ++row)
        EXPECT_EQ(Cell(row, 4), "") << row;
}

TEST_F(MultiMonitorTest, StationThatStopsAnsweringKeepsOnlyModeBit0Cells) {
    ASSERT_NO_FATAL_FAILURE(Start({{1, ""}, {2, ""}}, {{3, 1, "Axis X"}, {9, 2, "Axis Y"}}, 3));
    simulator->PinMonitorSlot(2, 0, 11);
    simulator->PinMonitorSlot(2, 1, 22);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(Cell(kSlot0, 9), "11");
    ASSERT_EQ(Cell(kSlot1, 9), "22");
    const QString state = Cell(kState, 9);
    ASSERT_FALSE(state.isEmpty());

    simulator->SetOffline(2, true);
    ASSERT_TRUE(NextRefresh());
    EXPECT_EQ(Cell(kName, 9), "Axis Y");
    EXPECT_EQ(Cell(kStation, 9), "2");
    EXPECT_EQ(Cell(kModel, 9), "");
    EXPECT_EQ(Cell(kAlarm, 9), "");
    EXPECT_EQ(Cell(kSlot0, 9), "");
    EXPECT_EQ(Cell(kState, 9), state); // mode bit 0: the last text stays
    EXPECT_EQ(Cell(kSlot1, 9), "22");
    // The other column is unaffected.
    EXPECT_EQ(Cell(kName, 3), "Axis X");
    EXPECT_FALSE(Cell(kSlot0, 3).isEmpty());
}

namespace {
// What one request of a refresh asked for: "P3.99" for a parameter read,
// "mailbox N" for a mailbox command, else the function code.
std::vector<std::string> RequestsTo(const std::vector<sim::LoggedRequest>& log, int station) {
    std::vector<std::string> asked;
    for (const sim::LoggedRequest& request : log) {
        if (request.station != station)
            continue;
        if (request.command >= 0)
            asked.push_back("mailbox " + std::to_string(request.command));
        else if (request.function == 0x03 && request.startRegister == 0x4300)
            asked.push_back("P3.99");
        else if (request.function == 0x03 && request.startRegister == 0x42B6)
            asked.push_back("P3.91");
        else
            asked.push_back("function " + std::to_string(request.function) + " at " +
                            std::to_string(request.startRegister));
    }
    return asked;
}
} // namespace

TEST_F(MultiMonitorTest, EachDriveIsReadInOneOpenEachCallOnlyAfterThePreviousSucceeded) {
    ASSERT_NO_FATAL_FAILURE(Start({{1, ""}, {2, ""}}, {{3, 1, "Axis X"}, {9, 2, "Axis Y"}}, 3));
    simulator->PinMonitorSlot(1, 0, 77);
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case {
        const char* what;
        std::function<void()> fault;
        std::vector<std::string> asked;
        bool valuesShown;
    };
    const Case cases[] = {
        {"answering drive", [] {}, {"P3.99", "P3.91", "mailbox 3", "mailbox 5"}, true},
        {"current alarm refused",
         [&] { simulator->RefuseCommand(1, 3, 0x802E); },
         {"P3.99", "P3.91", "mailbox 3"},
         false},
        {"model code refused",
         [&] {
             simulator->RefuseCommand(1, 3, 0);
             simulator->LackParam(1, 3, 99, true);
         },
         {"P3.99"},
         false},
    };
    for (const Case& c : cases) {
        c.fault();
        ASSERT_TRUE(NextRefresh()) << c.what; // one refresh under way may predate the fault
        const std::uint64_t mark = simulator->LastRequest();
        ASSERT_TRUE(NextRefresh()) << c.what;
        const auto log = simulator->RequestLogSince(mark);
        EXPECT_EQ(RequestsTo(log, 1), c.asked) << c.what << "\n" << simulator->RequestLogText();
        // The other drive is read in full either way.
        EXPECT_EQ(RequestsTo(log, 2), (std::vector<std::string>{"P3.99", "P3.91", "mailbox 3", "mailbox 5"}))
            << c.what;
        EXPECT_EQ(Cell(kName, 3), "Axis X") << c.what;
        EXPECT_EQ(Cell(kSlot0, 3), QString(c.valuesShown ? "77" : "")) << c.what;
    }
}

TEST_F(MultiMonitorTest, StationSilentFromTheStartShowsNameAndStationOnly) {
    ASSERT_NO_FATAL_FAILURE(Start({{1, ""}, {2, ""}}, {{3, 1, "Axis X"}, {9, 2, "Axis Y"}}, 3));
    simulator->SetOffline(2, true);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Cell(kName, 9), "Axis Y");
    EXPECT_EQ(Cell(kStation, 9), "2");
    for (int row = kModel; row < grid->GetRows(); ++row)
        EXPECT_EQ(Cell(row, 9), "") << row;
}

TEST_F(MultiMonitorTest, SilentStationCostsOneRequestPerRefreshAndTheNextStartsAPeriodAfter) {
    ASSERT_NO_FATAL_FAILURE(Start({{1, ""}, {2, ""}}, {{3, 1, "Axis X"}, {9, 2, "Axis Y"}}, 3));
    ASSERT_NO_FATAL_FAILURE(Open());
    simulator->SetOffline(2, true);
    ASSERT_TRUE(NextRefresh()); // the station's first silence may be asked twice
    const std::uint64_t mark = simulator->LastRequest();
    for (int i = 0; i < 2; ++i) {
        const std::uint64_t before = simulator->RequestsFor(2);
        ASSERT_TRUE(NextRefresh());
        EXPECT_EQ(simulator->RequestsFor(2) - before, 1u) << "refresh " << i;
    }
    // The pause is read from the request log, not from this thread's clock,
    // which starts late whenever this thread wakes late to the refresh.
    // From the request log: the silent station's read ends its refresh one
    // time-out after it was sent, and the next refresh (station 1 first)
    // starts no earlier than the period after that. The simulator stamps a
    // request when its reader wakes to the first byte, which may lag the
    // program's send by a scheduling slice; that slice is allowed for.
    const auto log = simulator->RequestLogSince(mark);
    constexpr auto kStampLag = std::chrono::milliseconds(5);
    int checked = 0;
    for (std::size_t i = 1; i < log.size(); ++i)
        if (log[i].station == 1 && log[i - 1].station == 2) {
            EXPECT_GE(log[i].arrival - log[i - 1].arrival, std::chrono::milliseconds(300 + 500) - kStampLag);
            ++checked;
        }
    EXPECT_GE(checked, 1);
}

TEST_F(MultiMonitorTest, HideAndShowUnsetConnections) {
    ASSERT_NO_FATAL_FAILURE(Start({{1, ""}}, {{3, 1, "Axis X"}, {5, 256, "All"}}, 3));
    ASSERT_NO_FATAL_FAILURE(Open());
    std::vector<int> shownWidths{0};
    for (int col = 1; col <= kEntries; ++col)
        shownWidths.push_back(grid->GetColWidth(col));
    QPushButton* showHide = Button(*page, "c3005");
    ASSERT_NE(showHide, nullptr);
    EXPECT_EQ(showHide->text(), "&Hide unset connections");
    QTest::mouseClick(showHide, Qt::LeftButton);
    EXPECT_EQ(showHide->text(), "S&how all connections");
    for (int round = 0; round < 2; ++round) { // a refresh shows no hidden column
        for (int col = 1; col <= kEntries; ++col)
            EXPECT_EQ(grid->GetColWidth(col), col == 3 || col == 5 ? shownWidths[col] : 0) << col;
        ASSERT_TRUE(NextRefresh());
    }
    QTest::mouseClick(showHide, Qt::LeftButton);
    EXPECT_EQ(showHide->text(), "&Hide unset connections");
    for (int col = 1; col <= kEntries; ++col)
        EXPECT_EQ(grid->GetColWidth(col), shownWidths[col]) << col;
}

TEST_F(MultiMonitorTest, ConnectionColumnShowsItsWidestTextWholeAndIsNeverNarrowerThan1400) {
    ASSERT_NO_FATAL_FAILURE(Start({{1, "QS700"}, {2, "QA100"}},
                                  {{3, 1, "A"}, {5, 2, "The loader axis of line two"}, {7, 4, "Z"}}, 3));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Cell(kModel, 3).startsWith("QS700 ROM ")) << Cell(kModel, 3).toStdString();
    // Entry 7's station is silent: only its short name and station show.
    for (int col : {3, 5, 7, 20})
        for (int row = 0; row < grid->GetRows(); ++row)
            EXPECT_TRUE(ShowsWhole(*grid, row, col))
                << row << "," << col << ": " << Cell(row, col).toStdString();
    EXPECT_GT(grid->GetColWidth(3), 1400);
    EXPECT_GT(grid->GetColWidth(5), grid->GetColWidth(3));
    EXPECT_NEAR(grid->GetColWidth(7), 1400, kPixelTwips);
    EXPECT_NEAR(grid->GetColWidth(20), 1400, kPixelTwips);

    // Hidden and shown again, the columns come back as wide as their texts.
    QPushButton* showHide = Button(*page, "c3005");
    QTest::mouseClick(showHide, Qt::LeftButton);
    QTest::mouseClick(showHide, Qt::LeftButton);
    for (int col : {3, 5, 20})
        for (int row = 0; row < grid->GetRows(); ++row)
            EXPECT_TRUE(ShowsWhole(*grid, row, col)) << row << "," << col;

    // A drive that falls silent empties its model cell; the column follows
    // the texts it shows, down to 1400.
    simulator->SetOffline(1, true);
    ASSERT_TRUE(NextRefresh());
    ASSERT_EQ(Cell(kModel, 3), "");
    EXPECT_NEAR(grid->GetColWidth(3), 1400, kPixelTwips);
}

TEST_F(MultiMonitorTest, EnterAndEscapeDoNothingAndTheWheelScrollsTheConnections) {
    ASSERT_NO_FATAL_FAILURE(Start({{1, ""}}, {{3, 1, "Axis X"}}, 3));
    ASSERT_NO_FATAL_FAILURE(Open());
    QPushButton* showHide = Button(*page, "c3005");
    const QString showHideText = showHide->text();
    for (QWidget* target : std::initializer_list<QWidget*>{grid, showHide, Button(*page, "c11035"), page})
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            target->setFocus();
            QTest::keyClick(target, key);
            QApplication::processEvents();
            EXPECT_EQ(Kind().GetDocuments().size(), 1u) << target->objectName().toStdString() << " " << key;
        }
    EXPECT_EQ(showHide->text(), showHideText);

    // The grid leaves the wheel to the page, which scrolls the columns:
    // towards the user one connection on, away one back.
    const auto wheel = [](QWidget& target, int delta) {
        const QPointF at(target.width() / 2.0, target.height() / 2.0);
        QWheelEvent event(at, target.mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&target, &event);
        return event.isAccepted();
    };
    ASSERT_EQ(grid->GetLeftCol(), 1);
    EXPECT_FALSE(wheel(*grid->viewport(), -120));
    EXPECT_TRUE(wheel(*page, -120));
    EXPECT_EQ(grid->GetLeftCol(), 2);
    EXPECT_TRUE(wheel(*page, -120));
    EXPECT_EQ(grid->GetLeftCol(), 3);
    EXPECT_TRUE(wheel(*page, 120));
    EXPECT_EQ(grid->GetLeftCol(), 2);
}

TEST_F(MultiMonitorTest, ChineseButtonTexts) {
    ASSERT_NO_FATAL_FAILURE(Start({{1, ""}}, {{3, 1, "Axis X"}}, 3));
    testsupport::UseChinesePack();
    auto chinese = platform::loadLanguagePack("resENG.qm");
    testsupport::UseEnglishPack();
    ASSERT_TRUE(chinese);
    platform::setResourcePack(chinese.get());
    ASSERT_NO_FATAL_FAILURE(Open());
    QPushButton* showHide = Button(*page, "c3005");
    EXPECT_EQ(showHide->text(), QString::fromUtf8("隐藏未设定的连接(&H)"));
    QTest::mouseClick(showHide, Qt::LeftButton);
    EXPECT_EQ(showHide->text(), QString::fromUtf8("显示所有连接(&H)"));
    Kind().CloseAllDocuments();
    platform::setResourcePack(nullptr);
}

TEST_F(MultiMonitorTest, ModelNameOfEveryShippedModel) {
    const char* const models[] = {"QA100", "QA200", "QB300", "QB500", "QE600", "QS700", "QS800"};
    std::vector<sim::StationSpec> stations;
    for (int i = 0; i < 7; ++i)
        stations.push_back({i + 1, models[i]});
    ASSERT_NO_FATAL_FAILURE(Start(
        stations, {{1, 1, "A"}, {2, 2, "B"}, {3, 3, "C"}, {4, 4, "D"}, {5, 5, "E"}, {6, 6, "F"}, {7, 7, "G"}},
        1));
    ASSERT_NO_FATAL_FAILURE(Open());
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(Cell(kModel, i + 1).startsWith(QString::fromLatin1(models[i]) + " ROM "))
            << models[i] << ": " << Cell(kModel, i + 1).toStdString() << " / "
            << Cell(kName, i + 1).toStdString() << " / " << Cell(kSlot0, i + 1).toStdString();
}

TEST_F(MultiMonitorTest, ChosenItemsBecomeTheRowsAfterTheNextRefresh) {
    ASSERT_NO_FATAL_FAILURE(Start({{1, ""}}, {{3, 1, "Axis X"}}, 3));
    ASSERT_NO_FATAL_FAILURE(Open());
    testsupport::OnModal<CMultiMonitorSelectDlg> choose([](CMultiMonitorSelectDlg& dialog) {
        QListWidget* list = dialog.CheckList();
        ASSERT_EQ(list->count(), 6); // the fixed Name and Station are not listed
        EXPECT_EQ(list->item(3)->text(), "Mode");
        EXPECT_TRUE(testsupport::ClickCheckItem(*list, 3)); // tick Mode
        EXPECT_TRUE(testsupport::ClickCheckItem(*list, 4)); // untick Slot0
        EXPECT_TRUE(testsupport::ClickButton(dialog, "c1"));
    });
    QTest::mouseClick(Button(*page, "c2415"), Qt::LeftButton);
    ASSERT_TRUE(choose.Done());
    EXPECT_EQ(ReadModelIniInt("MultiMonitorItem", "Check5", 0, -1), 1);
    EXPECT_EQ(ReadModelIniInt("MultiMonitorItem", "Check6", 0, -1), 0);
    // The rows stay until the next refresh has ended.
    EXPECT_EQ(Cell(kSlot0, 0), "Slot0");
    ASSERT_TRUE(NextRefresh());
    EXPECT_EQ(RowTitles(),
              (std::vector<QString>{"Name", "Station", "Model", "Alarm", "State", "Mode", "Slot1", ""}));
    ASSERT_TRUE(NextRefresh());
    EXPECT_EQ(Cell(1, 3), "Axis X");
    EXPECT_EQ(Cell(6, 3), "0"); // Mode: all-monitor byte 1
}

TEST_F(MultiMonitorTest, ItemsAreThoseOfTheCurrentDrivesServoType) {
    // Type 1's file lists other items than type 0's; a QA100 drive is of type 1.
    const std::string typeOne =
        "[MultiMonitorItem]\nNumOfItem=3\nItem0=Name\nMode0=6\nItem1=Station\nMode1=6\n"
        "Item2=Type one model\nMode2=4\nDataType2=20\n";
    struct Case {
        const char* what;
        int current;
        QString thirdRow;
    };
    const Case cases[] = {
        {"current drive of type 1", 3, "Type one model"},
        {"no current entry", 0, "Model"},
        {"current drive never answered: type unknown", 9, "Model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Start({{1, "QA100"}}, {{3, 1, "Axis X"}, {9, 2, "Silent"}}, c.current));
        folder.WriteFile("type1.ini", typeOne);
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_GE(RowTitles().size(), 3u);
        EXPECT_EQ(RowTitles()[2], c.thirdRow);
        // The selection dialog edits the same type's file.
        QString firstListed;
        testsupport::OnModal<CMultiMonitorSelectDlg> look([&](CMultiMonitorSelectDlg& dialog) {
            if (dialog.CheckList()->count() > 0)
                firstListed = dialog.CheckList()->item(0)->text();
            EXPECT_TRUE(testsupport::ClickButton(dialog, "c2"));
        });
        QTest::mouseClick(Button(*page, "c2415"), Qt::LeftButton);
        ASSERT_TRUE(look.Done());
        EXPECT_EQ(firstListed, c.thirdRow);
        TearDown();
    }
}
