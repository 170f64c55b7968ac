// Find and replace through the dialog's own fields and buttons: search
// series with their single wrap and counted beep, searching up, Replace with
// and without a matching selection, Replace All, a Chinese find text, the
// disabled buttons and the find state kept between dialogs.
#include "EditorFixture.h"
#include "FindState.h"
#include "ScintillaFindReplaceDlg.h"

#include "Beep.h"
#include "UserActions.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
using scripttest::EditorFixture;
using namespace findreplace;

// The dialog's controls carry their ids as object names, so id 3049 would be looked up as "c3049".
// The search also goes by type: a control with the right id but another class gives null, just as
// a missing one does.
template <class T> T* Control(QWidget* dialog, int id) {
    return dialog->findChild<T*>(QStringLiteral("c%1").arg(id));
}

// Types into a field as a person does: Latin text by keys, other text by
// an input method's commit, as Chinese is typed.
void Enter(QLineEdit& field, const QString& text) {
    // A single character at 0x80 or above sends the whole text down the commit path; a mixed text
    // is not split between keys and commit.
    bool latin = true;
    for (const QChar ch : text)
        latin = latin && ch.unicode() < 0x80;
    if (latin) {
        testsupport::TypeInto(field, text);
        return;
    }
    // A commit inserts at the cursor and leaves other text standing, so the field is given an
    // empty text before it.
    testsupport::TypeInto(field, QString());
    QInputMethodEvent commit;
    commit.setCommitString(text);
    // sendEvent delivers before it returns and leaves ownership here, which an event on the stack
    // needs; a posted event would be deleted by Qt.
    QCoreApplication::sendEvent(&field, &commit);
}

// Clicks a check box or radio button on its indicator.
void ClickOption(QAbstractButton* option) {
    // A failed ASSERT leaves only this helper, and the calling test runs on with the option
    // unclicked.
    ASSERT_NE(option, nullptr);
    // A button laid out wider than its label ignores clicks in the empty part, so the point is 6
    // pixels from the left edge at half height, not the centre.
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(6, option->height() / 2));
}

// The find state is reached through a global function and outlives a test, so it is reset on both
// sides of each one. Tests can therefore count on no kept texts, default options and no open
// dialog at their start.
class FindReplace : public EditorFixture {
protected:
    void SetUp() override {
        // Reset comes before the editor is built, so that nothing in the set-up meets values from
        // an earlier test.
        FindState() = SFindState{};
        EditorFixture::SetUp();
    }
    void TearDown() override {
        if (FindState().openDialog)
            FindState().openDialog->close();
        // No event loop runs between tests, so a pending deleteLater has to be carried out by
        // hand. This happens while the page and editor members still exist; the state is wiped
        // last, after whatever closing the dialog stored in it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FindState() = SFindState{};
    }
    // ASSERT macros return without a value and cannot be used here, so a failed opening is
    // recorded and null is handed back to the caller.
    CScintillaFindReplaceDlg* Open(bool findOnly) {
        m_edit.OpenFindReplace(findOnly);
        CScintillaFindReplaceDlg* dialog = FindState().openDialog.data();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Selection positions are byte offsets into the UTF-8 text, and GetText returns those bytes,
    // so the slice needs no conversion even with Chinese text before it.
    QByteArray Selection() const {
        return m_edit.GetText().mid(Ctrl().GetSelectionStart(),
                                    Ctrl().GetSelectionEnd() - Ctrl().GetSelectionStart());
    }
};

// One value for each button a step can press; the series test maps them to control ids.
enum class EOp { FindNext, Replace, ReplaceAll };

// One click and the state it must leave. Positions count bytes, not characters. Because an empty
// text stands for "unchanged", a step cannot expect an emptied document.
struct SStep {
    EOp op;
    intptr_t selStart; // expected selection afterwards
    intptr_t selEnd;
    bool beeps = false;
    QByteArray text = {}; // expected text afterwards; empty: unchanged
};

// One dialog session: the starting selection, the field contents and the clicks in order. Rows are
// filled by position, so a new field in the middle shifts the values of every row.
struct SSeries {
    const char* name;
    QByteArray text;
    intptr_t anchor; // selection before the dialog opens
    intptr_t caret;
    bool findOnly;
    QString find;
    QString replace;
    bool up;
    std::vector<SStep> steps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SSeries. Without it a failing row would be printed as raw bytes.
void PrintTo(const SSeries& series, std::ostream* os) {
    *os << series.name;
}

// Each of the two Chinese characters takes three bytes, so the word stands at 0..6 and again at
// 11..17. Once the first is replaced by the single byte "T", the second moves to 6..12, the
// selection the table expects. Defined ahead of the table, which copies it during initialisation.
const QByteArray kChinese = QStringLiteral("温度 = 1 温度 = 2").toUtf8();

// In "abc x abc y abc" the matches start at 0, 6 and 12. A series begun at 0 ends after the third:
// the fourth click beeps and keeps 12..15, and the fifth starts a new series that wraps to 0.
// Begun at 11 in "abc x abc y", the first click has already wrapped, so the beep comes after 6..9.
// Replace All leaves an empty selection behind its last replacement: "aa = aa + b" ends at 7, and
// the inserted letters are not searched again.
const SSeries kSeries[] = {
    {"three matches, a beep, then a new series wraps",
     "abc x abc y abc",
     0,
     0,
     true,
     "abc",
     "",
     false,
     {{EOp::FindNext, 0, 3},
      {EOp::FindNext, 6, 9},
      {EOp::FindNext, 12, 15},
      {EOp::FindNext, 12, 15, true},
      {EOp::FindNext, 0, 3}}},
    {"from behind the last match the series wraps once",
     "abc x abc y",
     11,
     11,
     true,
     "abc",
     "",
     false,
     {{EOp::FindNext, 0, 3}, {EOp::FindNext, 6, 9}, {EOp::FindNext, 6, 9, true}}},
    {"searching up from the end",
     "abc x abc y",
     11,
     11,
     true,
     "abc",
     "",
     true,
     {{EOp::FindNext, 6, 9}, {EOp::FindNext, 0, 3}, {EOp::FindNext, 0, 3, true}}},
    {"whole word and case", "Abc abcd abc", 0, 0, true, "abc", "", false, {{EOp::FindNext, 9, 12}}},
    {"replace with the match selected replaces it and selects the next",
     "ab cd ab",
     0,
     2,
     false,
     "ab",
     "XY",
     false,
     {{EOp::Replace, 6, 8, false, "XY cd ab"}, {EOp::Replace, 8, 8, true, "XY cd XY"}}},
    {"replace with another text selected only selects the next",
     "ab cd ab",
     3,
     5,
     false,
     "ab",
     "XY",
     false,
     {{EOp::Replace, 6, 8, false, "ab cd ab"}}},
    {"replace all doubling a letter doubles each once and stops",
     "a = a + b",
     0,
     0,
     false,
     "a",
     "aa",
     false,
     {{EOp::ReplaceAll, 7, 7, false, "aa = aa + b"}}},
    {"replace all with nothing to find beeps",
     "a = b",
     0,
     0,
     false,
     "zz",
     "y",
     false,
     {{EOp::ReplaceAll, 0, 0, true, "a = b"}}},
    {"a Chinese find text matches the selection and is replaced",
     kChinese,
     0,
     6,
     false,
     QStringLiteral("温度"),
     QStringLiteral("T"),
     false,
     {{EOp::Replace, 6, 12, false, QByteArray("T = 1 ") + QStringLiteral("温度 = 2").toUtf8()},
      {EOp::Replace, 7, 7, true, "T = 1 T = 2"}}},
    {"replace all of a Chinese text",
     kChinese,
     0,
     0,
     false,
     QStringLiteral("温度"),
     QStringLiteral("t"),
     false,
     {{EOp::ReplaceAll, 7, 7, false, "t = 1 t = 2"}}},
};

// FindReplace already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FindReplaceSeries : public FindReplace, public ::testing::WithParamInterface<SSeries> {};

// All steps of a row use one dialog, since the wrap and the beep depend on where the series began
// and what the earlier clicks found.
TEST_P(FindReplaceSeries, StepsSelectReplaceAndBeepAsExpected) {
    const SSeries& s = GetParam();
    Load(s.text);
    // Load leaves the caret at the end, so the row's selection is set after it, and before the
    // dialog opens.
    Ctrl().SetSel(s.anchor, s.caret);
    CScintillaFindReplaceDlg* dialog = Open(s.findOnly);
    ASSERT_NE(dialog, nullptr);
    auto* find = Control<QLineEdit>(dialog, kFindTextId);
    ASSERT_NE(find, nullptr);
    Enter(*find, s.find);
    if (!s.findOnly)
        Enter(*Control<QLineEdit>(dialog, kReplaceTextId), s.replace);
    if (s.up)
        ClickOption(Control<QRadioButton>(dialog, kUpId));
    // The options are chosen by the start of the row's name, so renaming that row also drops these
    // clicks. With both set, "Abc" at 0 fails on case and "abcd" at 4 on whole word, which leaves
    // 9..12.
    if (QString::fromLatin1(s.name).startsWith(QLatin1String("whole word"))) {
        ClickOption(Control<QCheckBox>(dialog, kWholeWordId));
        ClickOption(Control<QCheckBox>(dialog, kMatchCaseId));
    }
    // Carries the last expected text forward, so a step that only searches still checks that the
    // document was left alone.
    QByteArray expectedText = s.text;
    int stepNo = 0;
    for (const SStep& step : s.steps) {
        SCOPED_TRACE(::testing::Message() << "step " << ++stepNo);
        // The counter runs on across steps and tests, so only the difference made by one click
        // means anything.
        const auto beepsBefore = platform::beepCount();
        const int button = step.op == EOp::FindNext  ? kFindNextId
                           : step.op == EOp::Replace ? kReplaceId
                                                     : kReplaceAllId;
        auto* push = Control<QPushButton>(dialog, button);
        ASSERT_NE(push, nullptr);
        // A click on a disabled button has no effect; stopping here shows the cause instead of a
        // wrong selection further down.
        ASSERT_TRUE(push->isEnabled());
        QTest::mouseClick(push, Qt::LeftButton);
        EXPECT_EQ(platform::beepCount() - beepsBefore, step.beeps ? 1u : 0u);
        if (!step.text.isEmpty())
            expectedText = step.text;
        EXPECT_EQ(m_edit.GetText(), expectedText);
        EXPECT_EQ(Ctrl().GetSelectionStart(), step.selStart);
        EXPECT_EQ(Ctrl().GetSelectionEnd(), step.selEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FindReplaceSeries, ::testing::ValuesIn(kSeries),
                         [](const ::testing::TestParamInfo<SSeries>& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and requires them to be unique: "whole word and case" becomes
                             // "whole_word_and_case". Two rows that differ only in punctuation
                             // would clash.
                             std::string name;
                             for (const char ch : std::string(p.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Undo goes back from the last match to the first, so one step gives "aa b a", not the original
// text. It also shows that removing "a" and inserting "aa" count as a single step.
TEST_F(FindReplace, EachReplacementOfReplaceAllIsItsOwnUndoStep) {
    Load("a b a");
    Ctrl().SetSel(0, 0);
    CScintillaFindReplaceDlg* dialog = Open(false);
    testsupport::TypeInto(*Control<QLineEdit>(dialog, kFindTextId), QStringLiteral("a"));
    testsupport::TypeInto(*Control<QLineEdit>(dialog, kReplaceTextId), QStringLiteral("aa"));
    QTest::mouseClick(Control<QPushButton>(dialog, kReplaceAllId), Qt::LeftButton);
    ASSERT_EQ(m_edit.GetText(), QByteArray("aa b aa"));
    m_edit.Undo();
    EXPECT_EQ(m_edit.GetText(), QByteArray("aa b a"));
    m_edit.Undo();
    EXPECT_EQ(m_edit.GetText(), QByteArray("a b a"));
}

TEST_F(FindReplace, AnEmptyFindTextDisablesTheButtonsAndEnterFindsNothing) {
    Load("abc abc");
    // With nothing selected and the find state freshly reset, the dialog has no text to offer and
    // its find field starts empty.
    Ctrl().SetSel(0, 0);
    CScintillaFindReplaceDlg* dialog = Open(false);
    auto* find = Control<QLineEdit>(dialog, kFindTextId);
    const QList<QPushButton*> buttons = {Control<QPushButton>(dialog, kFindNextId),
                                         Control<QPushButton>(dialog, kReplaceId),
                                         Control<QPushButton>(dialog, kReplaceAllId)};
    for (QPushButton* b : buttons)
        EXPECT_FALSE(b->isEnabled());
    // Enter must be silent here: neither a beep for a failed search nor a change to the text.
    const auto beepsBefore = platform::beepCount();
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(platform::beepCount(), beepsBefore);
    EXPECT_EQ(m_edit.GetText(), QByteArray("abc abc"));
    QTest::keyClicks(find, QStringLiteral("c"));
    for (QPushButton* b : buttons)
        EXPECT_TRUE(b->isEnabled());
    // Enter is Find Next.
    QTest::keyClick(find, Qt::Key_Return);
    // The first "c" of "abc abc" is at position 2.
    EXPECT_EQ(Ctrl().GetSelectionStart(), 2);
    QTest::keyClick(find, Qt::Key_Backspace);
    for (QPushButton* b : buttons)
        EXPECT_FALSE(b->isEnabled());
}

TEST_F(FindReplace, TextsAndOptionsAreKeptBetweenDialogs) {
    Load("one two\r\nthree");
    // Positions 4..7 are the word "two" on the first line.
    Ctrl().SetSel(4, 7);
    CScintillaFindReplaceDlg* first = Open(false);
    // A selected word is offered.
    EXPECT_EQ(Control<QLineEdit>(first, kFindTextId)->text(), QStringLiteral("two"));
    testsupport::TypeInto(*Control<QLineEdit>(first, kFindTextId), QStringLiteral("thr"));
    testsupport::TypeInto(*Control<QLineEdit>(first, kReplaceTextId), QStringLiteral("THR"));
    ClickOption(Control<QCheckBox>(first, kMatchCaseId));
    // Replace keeps both texts; "two" is not the find text, so it only finds.
    QTest::mouseClick(Control<QPushButton>(first, kReplaceId), Qt::LeftButton);
    // "thr" begins at 9, behind the CR LF at 7 and 8. The selection has moved there and nothing
    // was replaced.
    EXPECT_EQ(Selection(), QByteArray("thr"));
    // A QPointer turns null when its object is destroyed, so it can later prove the deletion,
    // which the raw pointer cannot.
    QPointer<CScintillaFindReplaceDlg> closed = first;
    // Esc closes; the dialog goes and the open-dialog entry is cleared.
    QTest::keyClick(first, Qt::Key_Escape);
    // Checked before the deferred deletions run: the entry is cleared by closing itself, not by
    // the dialog's destruction.
    EXPECT_EQ(FindState().openDialog, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());

    // Two selected lines are not offered: the last find text is.
    Ctrl().SetSel(0, 12);
    CScintillaFindReplaceDlg* second = Open(false);
    EXPECT_EQ(Control<QLineEdit>(second, kFindTextId)->text(), QStringLiteral("thr"));
    EXPECT_EQ(Control<QLineEdit>(second, kReplaceTextId)->text(), QStringLiteral("THR"));
    EXPECT_TRUE(Control<QCheckBox>(second, kMatchCaseId)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(second, kWholeWordId)->isChecked());

    // Opening Find closes the open dialog first.
    QPointer<CScintillaFindReplaceDlg> replaced = second;
    // The second dialog is still open here. After the pending deletions it must be gone, with the
    // entry naming the new dialog and not cleared by the old one's end.
    CScintillaFindReplaceDlg* third = Open(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(replaced.isNull());
    EXPECT_EQ(FindState().openDialog, third);
    EXPECT_TRUE(Control<QRadioButton>(third, kDownId)->isChecked());
}

TEST_F(FindReplace, AFoldedMatchIsUnfolded) {
    Load("function f()\r\n    target = 1\r\nend\r\n");
    Paint();
    m_edit.GetCtrl()->ToggleFold(0);
    ASSERT_EQ(Send(QsciScintillaBase::SCI_GETLINEVISIBLE, 1), 0);
    Ctrl().SetSel(0, 0);
    CScintillaFindReplaceDlg* dialog = Open(true);
    testsupport::TypeInto(*Control<QLineEdit>(dialog, kFindTextId), QStringLiteral("target"));
    QTest::mouseClick(Control<QPushButton>(dialog, kFindNextId), Qt::LeftButton);
    EXPECT_EQ(Selection(), QByteArray("target"));
    EXPECT_NE(Send(QsciScintillaBase::SCI_GETLINEVISIBLE, 1), 0);
}

// Replace All keeps the component from announcing each change (its own
// notice counts the text from the start every time), and on every way out,
// matches replaced or none found, the editor's notices come back whole:
// the next change is announced, and Enter on an indented line still indents.
TEST_F(FindReplace, ReplaceAllAnnouncesNoChangesAndLeavesTheNoticesAsTheyWere) {
    struct SCase {
        const char* find;
        QByteArray after;
    };
    // Both ways out are run: "a" has two matches, "zz" has none and leaves the text as loaded.
    for (const SCase& c : {SCase{"a", "    bb b bb"}, SCase{"zz", "    a b a"}}) {
        SCOPED_TRACE(c.find);
        Load("    a b a");
        // Taken before the dialog opens, so the later comparison covers the whole operation.
        const intptr_t maskBefore = Send(QsciScintillaBase::SCI_GETMODEVENTMASK);
        Ctrl().SetSel(0, 0);
        CScintillaFindReplaceDlg* dialog = Open(false);
        testsupport::TypeInto(*Control<QLineEdit>(dialog, kFindTextId), QString::fromLatin1(c.find));
        testsupport::TypeInto(*Control<QLineEdit>(dialog, kReplaceTextId), QStringLiteral("bb"));
        int textChanges = 0;
        // Connected after loading and typing, so that only the Replace All click is counted up to
        // the first check.
        const auto counter =
            QObject::connect(Editor(), &QsciScintillaBase::SCN_MODIFIED, Editor(),
                             [&textChanges](int, int type, const char*, int, int, int, int, int, int, int) {
                                 // The type is a set of flags; styling and fold changes arrive
                                 // through the same signal and are left out.
                                 if ((type & (QsciScintillaBase::SC_MOD_INSERTTEXT |
                                              QsciScintillaBase::SC_MOD_DELETETEXT)) != 0)
                                     ++textChanges;
                             });
        QTest::mouseClick(Control<QPushButton>(dialog, kReplaceAllId), Qt::LeftButton);
        EXPECT_EQ(m_edit.GetText(), c.after);
        EXPECT_EQ(textChanges, 0);
        EXPECT_EQ(Send(QsciScintillaBase::SCI_GETMODEVENTMASK), maskBefore);

        dialog->close();
        // Key presses go to the editor again, with the caret behind the last character, so Enter
        // has the four-space line to copy its indentation from.
        Editor()->setFocus();
        Ctrl().GotoPos(Ctrl().GetLength());
        Key(Qt::Key_Return);
        // The lambda holds a reference to this pass's counter. The editor lives on into the next
        // pass, whose Load would otherwise write to a variable that is gone.
        QObject::disconnect(counter);
        EXPECT_EQ(m_edit.GetText(), c.after + "\r\n    ");
        EXPECT_GT(textChanges, 0);
    }
}

} // namespace
