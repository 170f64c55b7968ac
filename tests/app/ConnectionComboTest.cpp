// The drive selector the drive windows share: the fill and its rule for a
// table without a current entry, the refusal to leave a busy drive, and the
// refill on each visit.
#include "ConnectionCombo.h"
#include "Cindral.h"
#include "ConnectedSetData.h"
#include "ConnectionsFixture.h"
#include "Link.h"
#include "PollCycle.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using testsupport::MessageBoxRecorder;

namespace {

constexpr int kSilentStation = 2; // entry 7 of ConnectionsFixture

// A window with a field and the selector.
struct SelectorWindow {
    // The window is declared first because field and combo take its address as their parent, which
    // also deletes them. combo and table come before selector since its initializer passes both
    // on.
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QComboBox* combo = new QComboBox(&window);
    CConnectedSetData table;
    CUieConnectionCombo* selector;

    // ownPoll is the address of the poll cycle that the window itself runs. An exchange by that
    // cycle does not keep the user on the drive shown. With null, a running poll counts as another
    // window's.
    SelectorWindow(CUieConnectionCombo::ZeroCurrent rule, const void* ownPoll = nullptr)
        : selector(new CUieConnectionCombo(combo, table, rule, ownPoll)) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(combo);
        window.show();
        window.activateWindow();
        // Keyboard focus reaches a widget only in an active window, so activation is awaited
        // before the field gets the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::kHungTestMs));
        field->setFocus();
    }
    // The focus goes to the field first because a box that already has it would get no focus-in
    // event, and a second visit would then go unnoticed.
    void Visit() {
        field->setFocus();
        combo->setFocus(Qt::TabFocusReason);
    }
};

// Reads through a table object of its own, so the result is what the list file holds, whatever the
// window's table has in memory.
int StoredCurrent() {
    CConnectedSetData list;
    EXPECT_EQ(list.readData(), 0);
    return list.getConnectionNo();
}

// Gives the raw bytes, so a change anywhere in the list shows, not just one of the current entry.
// A file that cannot be opened reads as empty.
QByteArray ListFile() {
    QFile file(QString::fromStdString(CConnectedSetData().getPath() + "Tandel.CST"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

CUiePollCycle::Work AskSilentDrive() {
    return AskStationUntilStopped(kSilentStation);
}

// The condition is tested before the clock, so one that already holds costs no wait. QTest::qWait
// keeps this thread's events running between tries, and false means the time ran out.
bool WaitFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > testsupport::kHungTestMs)
            return false;
        QTest::qWait(2);
    }
    return true;
}

using ConnectionComboTest = ConnectionsFixture;

// An empty text with entry 0 and station 0 stands for a box in which nothing is selected.
struct FillCase {
    const char* name;
    CUieConnectionCombo::ZeroCurrent rule;
    int current; // in the list file
    QString shown;
    int entry;
    int station;
};

TEST_F(ConnectionComboTest, TheFillSelectsTheCurrentEntryOrByTheZeroRule) {
    using Rule = CUieConnectionCombo::ZeroCurrent;
    const FillCase cases[] = {
        {"current", Rule::SelectNone, 7, "No. 7[  2] Axis Y", 7, 2},
        {"current, take-last rule", Rule::TakeLast, 3, "No. 3[  1] Axis X", 3, 1},
        {"zero, take last", Rule::TakeLast, 0, "No. 9[  7] Axis Z", 9, 7},
        {"zero, select none", Rule::SelectNone, 0, "", 0, 0},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(
            WriteConnectionTable({{3, 1, "Axis X"}, {7, 2, "Axis Y"}, {9, 7, "Axis Z"}}, c.current));
        // Each case gets a new window, so no selection carries over from the case before.
        SelectorWindow w(c.rule);
        w.selector->Fill();
        ASSERT_EQ(w.combo->count(), 3);
        EXPECT_EQ(w.combo->currentText(), c.shown);
        EXPECT_EQ(w.selector->SelectedEntry(), c.entry);
        EXPECT_EQ(w.selector->SelectedStation(), c.station);
        // The choice is in memory only: with a stored 0 and the take-last rule the table says 9
        // here, while the file still says 0.
        EXPECT_EQ(w.table.getConnectionNo(), c.entry);
        EXPECT_EQ(StoredCurrent(), c.current) << "the fill stores nothing";
    }
}

// Where stored equals current, the visit must leave the whole file as it was.
struct VisitCase {
    const char* name;
    bool entries;
    CUieConnectionCombo::ZeroCurrent rule;
    int current;
    int stored; // the list file's current entry after the visit
};

TEST_F(ConnectionComboTest, AVisitRefillsAndStoresTheEntryShownButNeverAnEntryWhenNoneIsShown) {
    using Rule = CUieConnectionCombo::ZeroCurrent;
    const VisitCase cases[] = {
        {"last listed taken", true, Rule::TakeLast, 0, 9},
        {"nothing selected", true, Rule::SelectNone, 0, 0},
        {"empty list, stale current", false, Rule::TakeLast, 5, 5},
    };
    for (const VisitCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.entries)
            ASSERT_NO_FATAL_FAILURE(
                WriteConnectionTable({{3, 1, "Axis X"}, {7, 2, "Axis Y"}, {9, 7, "Axis Z"}}, c.current));
        else
            ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({}, c.current));
        SelectorWindow w(c.rule);
        // Read once the window is up, so a difference found later comes from the visit alone.
        const QByteArray before = ListFile();
        w.Visit(); // the window has not filled the box before: the visit does
        EXPECT_EQ(w.combo->count(), c.entries ? 3 : 0);
        EXPECT_EQ(StoredCurrent(), c.stored);
        // Holds for 0 to 0 and 5 to 5. In the first case the number goes from 0 to 9, so the file
        // has to change.
        if (c.stored == c.current) {
            EXPECT_EQ(ListFile(), before) << "the list file was written";
        }
    }
}

// The window's own poll of the drive it shows never keeps it there; another
// window's exchange with that drive does.
TEST_F(ConnectionComboTest, OnlyAnotherWindowsExchangeWithTheShownDriveRefusesTheSwitch) {
    for (const bool ownPoll : {true, false}) {
        SCOPED_TRACE(ownPoll ? "own poll" : "other window's poll");
        ASSERT_NO_FATAL_FAILURE(
            WriteConnectionTable({{3, 1, "Axis X"}, {7, 2, "Axis Y"}, {9, 7, "Axis Z"}}, 7));
        // Both cycles are declared before the window and so outlive it, which keeps the address of
        // own valid for the selector.
        CUiePollCycle own(AskSilentDrive);
        CUiePollCycle other(AskSilentDrive);
        SelectorWindow w(CUieConnectionCombo::ZeroCurrent::TakeLast, &own);
        w.selector->Fill();
        ASSERT_EQ(w.selector->SelectedStation(), kSilentStation);
        (ownPoll ? own : other).Start();
        // The key must come while the station counts as busy, otherwise the refusal would not be
        // put to the test.
        ASSERT_TRUE(WaitFor([] { return drivecall::StationBusyCount(kSilentStation) > 0; }));
        MessageBoxRecorder boxes;
        // Up goes one row back in the list 3, 7, 9: from No. 7 to No. 3, if the switch is allowed.
        QTest::keyClick(w.combo, Qt::Key_Up);
        if (ownPoll) {
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(w.selector->SelectedEntry(), 3);
            EXPECT_EQ(w.combo->currentText(), "No. 3[  1] Axis X");
            EXPECT_EQ(StoredCurrent(), 3);
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10807u));
            // After a refusal the box, the selector and the file must all agree on entry 7 again.
            EXPECT_EQ(w.selector->SelectedEntry(), 7);
            EXPECT_EQ(w.combo->currentText(), "No. 7[  2] Axis Y");
            EXPECT_EQ(StoredCurrent(), 7);
        }
        // A poll left running would keep the station busy and satisfy the next round's wait before
        // that round's own poll had begun.
        own.Stop();
        other.Stop();
    }
}

// Choosing the entry already shown is no switch: nothing is refused, even
// while another window talks to that drive, and the list is not written.
TEST_F(ConnectionComboTest, ChoosingTheEntryShownAgainIsNoSwitch) {
    ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{3, 1, "Axis X"}, {7, 2, "Axis Y"}, {9, 7, "Axis Z"}}, 7));
    CUiePollCycle other(AskSilentDrive);
    SelectorWindow w(CUieConnectionCombo::ZeroCurrent::TakeLast);
    w.Visit();
    ASSERT_EQ(w.selector->SelectedStation(), kSilentStation);
    other.Start();
    ASSERT_TRUE(WaitFor([] { return drivecall::StationBusyCount(kSilentStation) > 0; }));
    // Taken after the visit, which may itself store the entry shown.
    const QByteArray before = ListFile();
    MessageBoxRecorder boxes;
    // Set up after the visit, so a signal sent during the fill is not counted.
    QSignalSpy changed(w.selector, &CUieConnectionCombo::EntryChanged);
    // Return in the open list picks the highlighted row, which is the current one, so an entry is
    // chosen without the index changing.
    w.combo->showPopup();
    ASSERT_TRUE(WaitFor([&] { return w.combo->view()->isVisible(); }));
    QTest::keyClick(w.combo->view(), Qt::Key_Return);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(w.combo->currentText(), "No. 7[  2] Axis Y");
    EXPECT_EQ(w.selector->SelectedEntry(), 7);
    EXPECT_EQ(ListFile(), before);
    EXPECT_EQ(changed.count(), 0);
    other.Stop();
}

} // namespace
