// The modal sheet as a person drives it with the keyboard: which page hooks
// run, in which order, and what a page that refuses to be left or disables
// OK keeps from happening.
#include "ModalPropertySheet.h"
#include "OnModal.h"
#include "SheetPage.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

// Opens a real modal sheet with three pages, sends it keys and compares the page hooks that ran
// with an expected list. Every page appends to one log shared by reference, so the order across
// pages is visible as well as the calls themselves. A test hands Open a script that runs while
// DoModal blocks; the script presses keys through Key and may note the sheet's state, and the log
// and result are checked after the sheet has closed.
class RecordingPage : public CUieSheetPage {
public:
    RecordingPage(std::vector<std::string>& log, const char* name)
        : CUieSheetPage(0, 0), m_log(log), m_name(name) {
        setWindowTitle(QString::fromLatin1(name));
    }
    void OnInitPage() override { m_log.push_back("init " + m_name); }
    void OnSetActive() override { m_log.push_back("show " + m_name); }
    bool OnKillActive() override {
        m_log.push_back("leave " + m_name);
        return !refuseLeave;
    }
    void OnOK() override { m_log.push_back("ok " + m_name); }
    void OnCancel() override { m_log.push_back("cancel " + m_name); }

    bool refuseLeave = false;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// Keeps one sheet and its three pages for the whole test, so a second Open shows what carries over
// between openings and what starts afresh.
class ModalPropertySheetTest : public ::testing::Test {
protected:
    ModalPropertySheetTest() {
        for (RecordingPage* page : pages)
            sheet.AddPage(page);
    }
    // Opens the sheet, runs `act` on it once it shows, and returns how it ended.
    int Open(const std::function<void(CUiePropertySheet&)>& act) {
        // Cleared per opening, so the log a test compares covers the latest one alone.
        log.clear();
        // Has to be set up before DoModal, which does not return until the sheet closes. Done()
        // then confirms that the script really ran.
        testsupport::OnModal<CUiePropertySheet> onSheet(act);
        const int result = sheet.DoModal();
        EXPECT_TRUE(onSheet.Done());
        return result;
    }
    static void Key(CUiePropertySheet& s, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys reach the window that is active, as a person's do.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&s, testsupport::kHungTestMs));
        // Looked up anew for each key, since a page switch can move the focus. With no focused
        // widget the sheet itself takes the key.
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &s;
        QTest::keyClick(target, key, modifiers);
    }

    // Declared before `pages`, whose initialisers bind a reference to it.
    std::vector<std::string> log;
    CUiePropertySheet sheet{14391};
    std::array<RecordingPage*, 3> pages{new RecordingPage(log, "A"), new RecordingPage(log, "B"),
                                        new RecordingPage(log, "C")};
};

TEST_F(ModalPropertySheetTest, SwitchKeysLeaveThePageFirstAndOkReachesEveryPageShown) {
    std::vector<int> shown;
    const int result = Open([&](CUiePropertySheet& s) {
        Key(s, Qt::Key_Tab, Qt::ControlModifier);
        shown.push_back(s.ActiveIndex());
        Key(s, Qt::Key_PageDown, Qt::ControlModifier);
        shown.push_back(s.ActiveIndex());
        Key(s, Qt::Key_PageUp, Qt::ControlModifier);
        shown.push_back(s.ActiveIndex());
        // Qt reports Shift+Tab as Key_Backtab, so this is the backward counterpart of Ctrl+Tab.
        Key(s, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        shown.push_back(s.ActiveIndex());
        Key(s, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 1, 0}));
    // Pages are initialised on their first showing only, so B's return logs just "show B". Return
    // asks the current page to be left first, then sends OK to the shown pages in sheet order, not
    // in the order of visits.
    EXPECT_EQ(log, (std::vector<std::string>{"init A", "show A", "leave A", "init B", "show B", "leave B",
                                             "init C", "show C", "leave C", "show B", "leave B", "show A",
                                             "leave A", "ok A", "ok B", "ok C"}));
}

TEST_F(ModalPropertySheetTest, EachOpeningInitialisesAgainAndOkSkipsPagesNotShown) {
    Open([](CUiePropertySheet& s) {
        Key(s, Qt::Key_Tab, Qt::ControlModifier);
        Key(s, Qt::Key_Escape);
    });
    // Escape cancels the pages shown so far without asking the current one to be left, and C,
    // never shown, hears nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"init A", "show A", "leave A", "init B", "show B", "cancel A",
                                             "cancel B"}));
    const int result = Open([](CUiePropertySheet& s) { Key(s, Qt::Key_Return); });
    EXPECT_EQ(result, QDialog::Accepted);
    // The sheet opens on A again, and B gets no OK although the opening before had shown it: what
    // counts as shown is kept per opening.
    EXPECT_EQ(log, (std::vector<std::string>{"init A", "show A", "leave A", "ok A"}));
}

TEST_F(ModalPropertySheetTest, APageThatRefusesToBeLeftStaysShownAndKeepsTheSheetOpen) {
    pages[0]->refuseLeave = true;
    bool stillOpen = false;
    int shown = -1;
    const int result = Open([&](CUiePropertySheet& s) {
        Key(s, Qt::Key_Tab, Qt::ControlModifier);
        // Read from the tab widget itself, so the visible tab must also still be on A after the
        // refusal.
        shown = s.Tabs()->currentIndex();
        Key(s, Qt::Key_Return);
        stillOpen = s.isVisible();
        Key(s, Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(stillOpen);
    // The two "leave A" entries are the refused Ctrl+Tab and the refused Return; no "ok A" follows
    // either. Escape does not ask, so a refusing page cannot hold the sheet open against a cancel.
    EXPECT_EQ(log, (std::vector<std::string>{"init A", "show A", "leave A", "leave A", "cancel A"}));
}

TEST_F(ModalPropertySheetTest, APageDisablesOkAndEnterThenDoesNotClose) {
    bool okEnabled = true;
    bool stillOpen = false;
    Open([&](CUiePropertySheet& s) {
        // Called from the script, while the sheet is open, because each opening starts with OK
        // enabled.
        pages[0]->EnableSheetOk(false);
        auto* ok = s.findChild<QPushButton*>(QStringLiteral("c1"));
        okEnabled = ok != nullptr && ok->isEnabled();
        Key(s, Qt::Key_Return);
        stillOpen = s.isVisible();
        Key(s, Qt::Key_Escape);
    });
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(stillOpen);
    // No "leave A" here, unlike a refused leave: with OK disabled, Return stops before the page is
    // even asked.
    EXPECT_EQ(log, (std::vector<std::string>{"init A", "show A", "cancel A"}));
    // The next opening starts with OK usable again.
    EXPECT_EQ(Open([](CUiePropertySheet& s) { Key(s, Qt::Key_Return); }), QDialog::Accepted);
}

} // namespace
