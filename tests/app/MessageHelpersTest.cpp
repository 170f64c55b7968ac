// The program's messages: information boxes in one style, the box of a
// status code, status-bar texts and the small text helpers.
#include "MessageHelpers.h"
#include "Beep.h"
#include "ConnectionCheck.h"
#include "ErrorTexts.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QVBoxLayout>

#include <functional>

using testsupport::MessageBoxRecorder;

namespace {

// The folder is a member, so it exists before SetUp and goes only after TearDown has shut the
// program down. The ini file has to be written before InitInstance starts the program. `frame` is
// borrowed from theApp and must not be used once ExitInstance has run.
struct MessageHelpersTest : ::testing::Test {
    void SetUp() override {
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n");
        ASSERT_TRUE(theApp.InitInstance({}));
        frame = theApp.GetMainWnd();
    }
    void TearDown() override { theApp.ExitInstance(); }

    // The window that owns an information box shown now.
    static QWidget* OwnerOfABox() {
        // The recorder stands in for the user and keeps the box's request, owner included. The
        // check below is an EXPECT because an ASSERT needs a function that returns void.
        MessageBoxRecorder boxes;
        ShowInfoMessage(14185u);
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        return boxes.Boxes().empty() ? nullptr : boxes.Boxes()[0].owner;
    }
    static QString CodeText(int code) {
        char text[600] = {};
        getErrorText(code, sizeof text, text);
        return QString::fromUtf8(text);
    }

    testsupport::TempProgramFolder folder{false};
    CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(MessageHelpersTest, InformationBoxesShareOneStyleAndTheFocusedWindowOwnsThem) {
    QDialog dialog(frame);
    auto* edit = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(edit);
    dialog.show();
    // Focus is reported only inside the active window, so the dialog is activated before the field
    // takes it. The assertion ends the test early if that did not work.
    QApplication::setActiveWindow(&dialog);
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    const QString missing = platform::resString(14185u);
    struct Case {
        const char* name;
        std::function<int()> show;
        QString text;
    };
    const Case cases[] = {
        {"by id", [] { return ShowInfoMessage(14185u); }, missing},
        {"by id, second entry", [] { return ShowInfoMessageTwin(14185u); }, missing},
        {"by text", [] { return ShowInfoMessageText(QStringLiteral("Drive 3 is busy.")); },
         "Drive 3 is busy."},
        {"by text, forwarded", [] { return ShowInfoMessageTextFwd(QStringLiteral("Saved.")); }, "Saved."},
    };
    for (const Case& c : cases) {
        // A recorder for each case keeps Boxes()[0] the box of this case and makes the count of 1
        // exact.
        MessageBoxRecorder boxes;
        EXPECT_EQ(c.show(), QMessageBox::Ok) << c.name;
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.name;
        const platform::MessageBoxRequest& box = boxes.Boxes()[0];
        EXPECT_EQ(box.text, c.text) << c.name;
        EXPECT_EQ(box.caption, platform::resString(57344u)) << c.name;
        EXPECT_EQ(box.icon, QMessageBox::Information) << c.name;
        EXPECT_EQ(box.buttons, QMessageBox::Ok) << c.name;
        EXPECT_EQ(box.owner, &dialog) << c.name;
    }

    // With the dialog gone the main window owns the box.
    dialog.close();
    QApplication::setActiveWindow(frame);
    EXPECT_EQ(OwnerOfABox(), frame);
}

TEST_F(MessageHelpersTest, NeitherTheSplashNorAClosedWindowOwnsABox) {
    // The splash closes on its own timer, a closed window is about to go:
    // either would take the box with it.
    struct Case {
        const char* name;
        Qt::WindowFlags flags;
        bool closeFirst;
    };
    const Case cases[] = {{"splash", Qt::SplashScreen, false}, {"closed dialog", Qt::Dialog, true}};
    for (const Case& c : cases) {
        auto* window = new QWidget(nullptr, c.flags);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // The guard turns null if the window is deleted by the event loop first, and deleting null
        // does nothing. So the delete at the end of the loop serves both cases: the splash, which
        // is still there, and the closed dialog, which may already be gone.
        QPointer<QWidget> guard(window);
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_EQ(QApplication::activeWindow(), window) << c.name;
        // Closing only schedules the deletion, so the dialog still exists, hidden, when the box
        // looks for an owner.
        if (c.closeFirst)
            window->close(); // deleted later, when the event loop gets to it
        EXPECT_EQ(OwnerOfABox(), frame) << c.name;
        delete guard.data();
    }
}

TEST_F(MessageHelpersTest, StatusCodesShowTheirTextAndAlwaysRefreshTheConnectionPane) {
    struct Case {
        int code;
        bool shown;
    };
    // 0 and -31 are silent: no box, and a result of 0. The others each show one box.
    const Case cases[] = {{0, false}, {-31, false}, {-14, true}, {-78, true}, {-9899, true}, {-9950, true}};
    for (const Case& c : cases) {
        // The pane is spoilt first, so a pane that is not refreshed fails the comparison below,
        // even for a silent code.
        frame->SetPaneText(2, QStringLiteral("stale"));
        MessageBoxRecorder boxes;
        const int button = ShowErrorCodeMessage(c.code);
        EXPECT_EQ(frame->GetPaneText(2), frame->ConnectionCheck().ConnectionPaneText()) << c.code;
        if (!c.shown) {
            EXPECT_EQ(button, 0) << c.code;
            EXPECT_TRUE(boxes.Boxes().empty()) << c.code;
            continue;
        }
        EXPECT_EQ(button, QMessageBox::Ok) << c.code;
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.code;
        EXPECT_EQ(boxes.Boxes()[0].text, CodeText(c.code)) << c.code;
        EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Information) << c.code;
        // Never silent: a code without a text of its own still names its number.
        EXPECT_FALSE(boxes.Boxes()[0].text.isEmpty()) << c.code;
    }
    MessageBoxRecorder boxes;
    ShowErrorCodeMessage(-9950);
    EXPECT_TRUE(boxes.Boxes().at(0).text.contains(QStringLiteral("-9950")));
}

// The box shows the code's text, a line break and, if there is an extra, another line break and
// the extra in parentheses. The joined text is cut at 599 characters: if the code's text has n,
// the 700 x's get 599 - n - 3 places and the closing parenthesis is lost.
TEST_F(MessageHelpersTest, AnExtraTextFollowsTheCodeTextInParenthesesWithinTheLimit) {
    const QString base = CodeText(-14);
    const QString longExtra(700, QLatin1Char('x'));
    struct Case {
        QString extra;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("station 3"), base + QStringLiteral("\n\n(station 3)")},
        {QString(), base + QStringLiteral("\n")},
        {longExtra, (base + QStringLiteral("\n\n(") + longExtra + QStringLiteral(")")).left(599)},
    };
    for (const Case& c : cases) {
        MessageBoxRecorder boxes;
        ShowErrorCodeMessageEx(-14, c.extra);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.expected) << c.extra.left(20).toStdString();
    }
    MessageBoxRecorder boxes;
    EXPECT_EQ(ShowErrorCodeMessageEx(-31, QStringLiteral("station 3")), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MessageHelpersTest, StatusTextsGoToTheirPaneAndNowhereWithoutAMainWindow) {
    ShowStatusText(14185u, 1);
    EXPECT_EQ(frame->GetPaneText(1), platform::resString(14185u));
    ShowStatusTextStr(QStringLiteral("Reading P1.20"), 0, 0);
    EXPECT_EQ(frame->GetPaneText(0), "Reading P1.20");

    // TearDown calls ExitInstance again after this, so it has to bear a second call. The three
    // calls below have to return without touching a window that is gone.
    theApp.ExitInstance();
    ASSERT_EQ(theApp.GetMainWnd(), nullptr);
    ShowStatusText(14185u, 1);
    ShowStatusTextStr(QStringLiteral("x"), 2);
    RefreshConnectionPane();
    // Boxes still show, with no window to own them.
    EXPECT_EQ(OwnerOfABox(), nullptr);
}

// A status text is quiet when the beep argument is left out, but an argument of 0 is a beep and
// does not mean "none". The boxes of status codes do not beep, although they carry the same icon
// as the information boxes, which do.
TEST_F(MessageHelpersTest, BoxesAndStatusTextsBeepAsTheirStyleSays) {
    struct Case {
        const char* name;
        std::function<void()> show;
        std::uint64_t beeps;
    };
    const Case cases[] = {
        {"information by id", [] { ShowInfoMessage(14185u); }, 1},
        {"information by text", [] { ShowInfoMessageText(QStringLiteral("Saved.")); }, 1},
        {"question", [] { ShowMessageText(QStringLiteral("Go?"), QMessageBox::Ok | QMessageBox::Cancel); },
         1},
        {"status code", [] { ShowErrorCodeMessage(-14); }, 0},
        {"status code 0", [] { ShowErrorCodeMessage(0); }, 0},
        {"status text, quiet", [] { ShowStatusText(14185u, 1); }, 0},
        {"status text, beep 0", [] { ShowStatusText(14185u, 1, 0); }, 1},
        {"status text by text, beep 0x30", [] { ShowStatusTextStr(QStringLiteral("x"), 0, 0x30); }, 1},
    };
    for (const Case& c : cases) {
        MessageBoxRecorder boxes;
        // The counter is not reset between cases, so only the difference belongs to this one.
        const std::uint64_t before = platform::beepCount();
        c.show();
        EXPECT_EQ(platform::beepCount() - before, c.beeps) << c.name;
    }
}

// The result is the index of the line feed, not the length of the first line: "P1.01\r\nP1.02"
// gives 6, because the carriage return before the line feed is counted but dropped from the line.
// 0 means an empty first line. -1 means there is no line feed; the first line is then emptied and
// the text left whole.
TEST(MessageTextHelpers, SplitFirstLineCutsOffTheFirstLine) {
    struct Case {
        QString text;
        int result;
        QString first;
        QString rest;
    };
    const Case cases[] = {
        {"P1.01\r\nP1.02", 6, "P1.01", "P1.02"},
        {"P1.01\nP1.02\n", 5, "P1.01", "P1.02\n"},
        {"\nrest", 0, "", "rest"},
        {"a\rb\nc", 3, "a\rb", "c"}, // a carriage return inside the line stays
        {"one line", -1, "", "one line"},
    };
    for (const Case& c : cases) {
        QString first = QStringLiteral("old");
        QString text = c.text;
        EXPECT_EQ(SplitFirstLine(first, text), c.result) << c.text.toStdString();
        EXPECT_EQ(first, c.first) << c.text.toStdString();
        EXPECT_EQ(text, c.rest) << c.text.toStdString();
    }
}

// The text comes back twice, as the result and in `out`, and an empty clipboard has to overwrite
// what `out` held.
TEST(MessageTextHelpers, ClipboardTextIsReadAndEmptyWhenThereIsNone) {
    QGuiApplication::clipboard()->setText(QStringLiteral("P1.20\t3000"));
    QString out = QStringLiteral("old");
    EXPECT_EQ(GetClipboardText(out), "P1.20\t3000");
    EXPECT_EQ(out, "P1.20\t3000");
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(GetClipboardText(out), "");
    EXPECT_EQ(out, "");
}
