// The editing-component wrapper: its string members against known texts, the
// same results on both sending paths, creation in place of a placeholder and
// members that find no editor.
#include "ScintillaCtrl.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace {
using Sci = QsciScintillaBase;

// A text with Chinese characters, CR LF line ends and a last line without a
// line end, as UTF-8 bytes.
const QByteArray kText = QStringLiteral("-- 温度控制\r\nlocal a = 1\r\nprint(\"完成\")").toUtf8();

// Runs each string test twice, with the parameter handed to SetUseDirect: 1 for the direct path
// and 0 for the message path. Both must give the same bytes.
class ScintillaCtrlStrings : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_ctrl.Create(CScintillaCtrl::kChildStyle, QRect(0, 0, 400, 300), &m_parent, 7));
        m_ctrl.SetCodePage(Sci::SC_CP_UTF8);
        m_ctrl.SetText(kText.constData());
        // Switched last, so creation and loading run alike for both parameters and the path
        // differs only in the test bodies.
        m_ctrl.SetUseDirect(GetParam());
    }
    // Declared before the wrapper, so it is destroyed after it.
    QWidget m_parent;
    CScintillaCtrl m_ctrl;
};

TEST_P(ScintillaCtrlStrings, GetTextReturnsTheWholeDocumentWithItsLastCharacter) {
    // The length counts UTF-8 bytes without a terminator, and passing it to GetText must return
    // the last byte as well. Smaller counts cut from the front: 0 gives nothing, 3 gives "-- ". A
    // negative count throws instead of being used as a size.
    EXPECT_EQ(m_ctrl.GetLength(), kText.size());
    EXPECT_EQ(m_ctrl.GetText(m_ctrl.GetLength()), kText);
    EXPECT_EQ(m_ctrl.GetText(0), QByteArray());
    EXPECT_EQ(m_ctrl.GetText(3), QByteArray("-- "));
    EXPECT_THROW(m_ctrl.GetText(-1), std::invalid_argument);
}

TEST_P(ScintillaCtrlStrings, GetCurLineReturnsTheCaretLineExactly) {
    // Any position within the line would do; the whole line comes back, CR LF included, not just
    // the part behind the caret.
    m_ctrl.GotoPos(2);
    EXPECT_EQ(m_ctrl.GetCurLine(), QStringLiteral("-- 温度控制\r\n").toUtf8());
    m_ctrl.GotoPos(m_ctrl.GetLength());
    // The last line has no line end: its last character must not be lost.
    EXPECT_EQ(m_ctrl.GetCurLine(), QStringLiteral("print(\"完成\")").toUtf8());
}

TEST_P(ScintillaCtrlStrings, GetSelTextAndGetLineReturnExactlyTheirText) {
    // Searched in bytes: the word follows the three bytes of "-- ", and its two characters take
    // three bytes each, hence the 6 below.
    const qsizetype start = kText.indexOf(QStringLiteral("温度").toUtf8());
    m_ctrl.SetSel(start, start + 6);
    EXPECT_EQ(m_ctrl.GetSelText(), QStringLiteral("温度").toUtf8());
    m_ctrl.SetSel(0, m_ctrl.GetLength());
    EXPECT_EQ(m_ctrl.GetSelText(), kText);
    m_ctrl.SetSel(5, 5);
    EXPECT_EQ(m_ctrl.GetSelText(), QByteArray());
    EXPECT_EQ(m_ctrl.GetLine(1), QByteArray("local a = 1\r\n"));
    EXPECT_EQ(m_ctrl.GetLine(2), QStringLiteral("print(\"完成\")").toUtf8());
}

TEST_P(ScintillaCtrlStrings, ATextHoldingANulComesBackCutThere) {
    m_ctrl.SetText("");
    const char withNul[] = {'a', 'b', '\0', 'c', 'd'};
    // SetText takes a C string and would stop at the NUL, so the bytes are appended with an
    // explicit length. The array has no terminator of its own, so sizeof gives exactly 5.
    m_ctrl.Send(Sci::SCI_APPENDTEXT, sizeof withNul, reinterpret_cast<intptr_t>(withNul));
    // These two checks prove that the NUL and the bytes behind it are in the document, so the cut
    // to "ab" happens on reading.
    ASSERT_EQ(m_ctrl.GetLength(), 5);
    ASSERT_EQ(m_ctrl.Send(Sci::SCI_GETCHARAT, 2), 0);
    EXPECT_EQ(m_ctrl.GetText(5), QByteArray("ab"));
    m_ctrl.GotoPos(0);
    EXPECT_EQ(m_ctrl.GetCurLine(), QByteArray("ab"));
}

TEST_P(ScintillaCtrlStrings, StyleGetFontReturnsALongNameWhole) {
    const QByteArray longName(40, 'F');
    m_ctrl.StyleSetFont(5, longName.constData());
    EXPECT_EQ(m_ctrl.StyleGetFont(5), longName);
    // With its terminator a 32-byte name needs 33 bytes, so a buffer of 32 would lose the last
    // character; 40 lies well beyond that.
    const QByteArray exact32(32, 'G');
    m_ctrl.StyleSetFont(6, exact32.constData());
    EXPECT_EQ(m_ctrl.StyleGetFont(6), exact32);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, ScintillaCtrlStrings, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return p.param != 0 ? "Direct" : "Message";
                         });

// Without a widget the getters answer zero or empty and the setters are dropped, so owners may
// call the wrapper before Create.
TEST(ScintillaCtrl, MembersBeforeCreationAnswerZeroAndTouchNothing) {
    CScintillaCtrl ctrl;
    EXPECT_EQ(ctrl.Widget(), nullptr);
    EXPECT_EQ(ctrl.GetUseDirect(), 1);
    EXPECT_EQ(ctrl.GetLength(), 0);
    EXPECT_EQ(ctrl.GetLineCount(), 0);
    EXPECT_EQ(ctrl.Send(Sci::SCI_GETTEXTLENGTH), 0);
    EXPECT_EQ(ctrl.GetText(10), QByteArray());
    EXPECT_EQ(ctrl.GetCurLine(), QByteArray());
    EXPECT_EQ(ctrl.GetSelText(), QByteArray());
    EXPECT_EQ(ctrl.StyleGetFont(0), QByteArray());
    // Neither call may fail or be remembered: the code page still reads 0 afterwards.
    ctrl.SetText("ignored");
    ctrl.SetCodePage(Sci::SC_CP_UTF8);
    EXPECT_EQ(ctrl.GetCodePage(), 0);
    Sci_TextToFindFull find;
    find.chrg = {0, 10};
    find.lpstrText = "x";
    // Position 0 would be a valid match, so "not found" has to be -1 here, unlike the zeros above.
    EXPECT_EQ(ctrl.FindTextFull(0, &find), -1);
    EXPECT_EQ(ctrl.RefreshDirectAccess(), nullptr);
}

TEST(ScintillaCtrl, ANewEditorStartsAtCodePageZeroWithoutTheComponentsMenu) {
    QWidget parent;
    CScintillaCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(CScintillaCtrl::kChildStyle, QRect(5, 6, 100, 80), &parent, 12));
    EXPECT_EQ(ctrl.GetCodePage(), 0);
    // The control id becomes the object name, 12 giving "c12", which is how dialog code finds the
    // editor later.
    EXPECT_EQ(ctrl.Widget()->objectName(), QStringLiteral("c12"));
    EXPECT_EQ(ctrl.Widget()->geometry(), QRect(5, 6, 100, 80));
    EXPECT_EQ(ctrl.Widget()->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_EQ(ctrl.Send(Sci::SCI_GETLEXER), Sci::SCLEX_CONTAINER);
    // The direct entry is fetched, but this core has no status function.
    EXPECT_EQ(ctrl.RefreshDirectAccess(), nullptr);
}

// A dialog with a placeholder between two focusable controls.
struct PlaceholderDialog {
    // The member initialisers have already created the three children when this body runs. The tab
    // order links only the two outer controls, so an editor put in the placeholder's place has to
    // be placed between them.
    PlaceholderDialog() {
        before->setObjectName(QStringLiteral("c100"));
        before->setGeometry(10, 10, 100, 24);
        placeholder->setObjectName(QStringLiteral("c3049"));
        placeholder->setGeometry(10, 40, 300, 200);
        after->setObjectName(QStringLiteral("c200"));
        after->setGeometry(10, 250, 100, 24);
        QWidget::setTabOrder(before, after);
    }
    // Name and class of each direct child in order, so a comparison shows a child added, removed,
    // replaced or moved.
    QStringList ChildNames() const {
        QStringList names;
        for (const QObject* child : dialog.children())
            names << child->objectName() + QLatin1Char(':') + child->metaObject()->className();
        return names;
    }
    // The next control Tab reaches after `from`.
    static QWidget* NextTabStop(QWidget* from) {
        // The focus chain is a ring, so the walk ends on coming back to its start and then gives
        // null. isVisibleTo asks whether the widget would show with its window, which works
        // although the dialog is never shown.
        for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisibleTo(w->window()) && w->isEnabled())
                return w;
        return nullptr;
    }
    // Declared first because the children below are built with its address; it also owns and
    // deletes them.
    QDialog dialog;
    QLineEdit* before = new QLineEdit(&dialog);
    QFrame* placeholder = new QFrame(&dialog);
    QPushButton* after = new QPushButton(&dialog);
};

TEST(ScintillaCtrl, CreateFromDialogControlTakesThePlaceholdersPlace) {
    PlaceholderDialog d;
    // Watches the placeholder's deletion; once the editor is made, the raw pointer in the struct
    // must not be used.
    QPointer<QFrame> placeholder = d.placeholder;
    CScintillaCtrl ctrl;
    ASSERT_TRUE(ctrl.CreateFromDialogControl(3049, &d.dialog));
    EXPECT_TRUE(placeholder.isNull());
    QWidget* editor = ctrl.Widget();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), &d.dialog);
    EXPECT_EQ(editor->objectName(), QStringLiteral("c3049"));
    EXPECT_EQ(editor->geometry(), QRect(10, 40, 300, 200));
    // Exactly one widget may answer to the name, or a lookup by id could return the wrong one.
    EXPECT_EQ(d.dialog.findChildren<QWidget*>(QStringLiteral("c3049")).size(), 1);
    EXPECT_EQ(PlaceholderDialog::NextTabStop(d.before), editor);
    EXPECT_EQ(PlaceholderDialog::NextTabStop(editor), d.after);
}

TEST(ScintillaCtrl, CreateFromDialogControlWithAMissingIdChangesNothing) {
    PlaceholderDialog d;
    // 4711 matches none of the dialog's ids. The list before and after shows that no editor was
    // left behind and the placeholder was not removed.
    const QStringList before = d.ChildNames();
    CScintillaCtrl ctrl;
    EXPECT_FALSE(ctrl.CreateFromDialogControl(4711, &d.dialog));
    EXPECT_EQ(ctrl.Widget(), nullptr);
    EXPECT_EQ(d.ChildNames(), before);
    EXPECT_EQ(d.placeholder->geometry(), QRect(10, 40, 300, 200));
}

TEST(ScintillaCtrl, AttachToParentMovesAnEditorOrMakesAnEmptyOne) {
    // Both parents are declared before the wrapper and so outlive it, whichever of them holds the
    // editor at the end.
    QWidget first;
    QWidget second;
    CScintillaCtrl fresh;
    ASSERT_TRUE(fresh.AttachToParent(&first));
    EXPECT_EQ(fresh.Widget()->parentWidget(), &first);
    EXPECT_EQ(fresh.Widget()->objectName(), QStringLiteral("c0"));
    EXPECT_EQ(fresh.Widget()->size(), QSize(0, 0));

    QsciScintillaBase* editor = fresh.Widget();
    EXPECT_TRUE(fresh.AttachToParent(&second));
    // The same pointer under a new parent: the widget was moved, not made again.
    EXPECT_EQ(fresh.Widget(), editor);
    EXPECT_EQ(editor->parentWidget(), &second);
    EXPECT_TRUE(first.findChildren<QsciScintillaBase*>().isEmpty());
}

} // namespace
