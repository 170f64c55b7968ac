// The Lua editor: its styles as the component reports them, lexing of a
// script, completion, indentation and line ends by typing, the line-number
// margin, folding by a margin click and the path without a lexer.
#include "ApiWordLists.h"
#include "EditorFixture.h"
#include "FixedPitchFont.h"

#include "MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>

namespace {
using scripttest::EditorFixture;
using Sci = QsciScintillaBase;

class EditEx : public EditorFixture {
protected:
    // The entries of the open completion list, walked with the Down key.
    QList<QByteArray> CompletionEntries() {
        // The list must already be open. It stays open afterwards with another entry selected, so
        // the caller has to close it.
        QList<QByteArray> entries;
        while (Ctrl().AutoCActive()) {
            const QByteArray current = Ctrl().AutoCGetCurrentText();
            // Down on the last entry leaves the selection where it is, so a repeated text marks
            // the end. Two equal neighbours would end the walk as well and leave the result short
            // of any entries after them.
            if (!entries.isEmpty() && entries.back() == current)
                break;
            entries << current;
            Key(Qt::Key_Down);
        }
        return entries;
    }
};

TEST_F(EditEx, StylesColoursAndFontReadBackAsSet) {
    struct Case {
        // Colours are in Scintilla's order, blue in the high byte and red in the low one: 0x0000FF
        // is pure red, and 0xBBFFFF a pale yellow.
        int style;
        unsigned fore;
        unsigned back;
    };
    const Case cases[] = {
        {0, 0x000000, 0xFFFFFF},
        {1, 0x008000, 0xFFFFFF},
        {2, 0x008000, 0xFFFFFF},
        {4, 0x808000, 0xFFFFFF},
        {5, 0xF00000, 0xFFFFFF},
        {6, 0x0034FF, 0xBBFFFF},
        {9, 0x000080, 0xFFFFFF},
        {10, 0x008080, 0xFFFFFF},
        {13, 0x0080FF, 0xFFFFFF},
        {14, 0x8B0000, 0xFFFFFF},
        {17, 0x3A00FF, 0xFFFFFF},
        {20, 0x0000FF, 0xFFFFFF},
        // Unlisted styles keep the default, and the indentation guides.
        {7, 0x000000, 0xFFFFFF},
        {12, 0x000000, 0xFFFFFF},
        {37, 0xC0C0C0, 0xFFFFFF},
    };
    // The expected family comes from the same helper instead of the literal name; the QFontInfo
    // check further down makes sure that it really is of fixed pitch.
    const QByteArray family = FixedPitchFamily(QStringLiteral("Consolas")).toUtf8();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(static_cast<unsigned>(Send(Sci::SCI_STYLEGETFORE, c.style)), c.fore);
        EXPECT_EQ(static_cast<unsigned>(Send(Sci::SCI_STYLEGETBACK, c.style)), c.back);
        EXPECT_EQ(Send(Sci::SCI_STYLEGETSIZE, c.style), 12);
        EXPECT_EQ(Ctrl().StyleGetFont(c.style), family);
    }
    EXPECT_TRUE(QFontInfo(QFont(QString::fromUtf8(family), 12)).fixedPitch()) << family.constData();
    EXPECT_EQ(Ctrl().GetLexer(), Sci::SCLEX_LUA);
    EXPECT_EQ(Ctrl().GetCodePage(), Sci::SC_CP_UTF8);
    EXPECT_EQ(Send(Sci::SCI_GETEOLMODE), Sci::SC_EOL_CRLF);
    EXPECT_EQ(Send(Sci::SCI_GETTABWIDTH), 4);
    EXPECT_EQ(Send(Sci::SCI_GETUSETABS), 0);
    // Margin 0 is hidden, margin 1 holds the line numbers in 48 pixels and margin 2 the fold marks
    // in 16. The fold click test computes its position from these widths.
    EXPECT_EQ(Ctrl().GetMarginWidthN(0), 0);
    EXPECT_EQ(Ctrl().GetMarginWidthN(1), 48);
    EXPECT_EQ(Send(Sci::SCI_GETMARGINTYPEN, 1), Sci::SC_MARGIN_NUMBER);
    EXPECT_EQ(Ctrl().GetMarginWidthN(2), 16);
    // The mask covers the folding markers, bits 25 to 31. Its top bit is set, so the cast compares
    // just the low 32 bits, whether or not the returned value was sign-extended.
    EXPECT_EQ(static_cast<uint32_t>(Send(Sci::SCI_GETMARGINMASKN, 2)), 0xFE000000u);
    EXPECT_EQ(Send(Sci::SCI_GETFOLDLEVEL, 0) & Sci::SC_FOLDLEVELNUMBERMASK, Sci::SC_FOLDLEVELBASE);
}

TEST_F(EditEx, LexingGivesKeywordsFunctionsConstantsAndStringsTheirStyles) {
    const QByteArray text = "local v = print(_VERSION, \"txt\") SRV_ServoOn()\r\n";
    Load(text);
    // Scintilla styles text as it is needed for display, so the style bytes are read only after a
    // paint.
    Paint();
    // Looks at the first occurrence of the word, so each one must first appear in the text at the
    // place that is meant. The mask keeps the low five bits, enough for the styles compared here.
    const auto styleAt = [&](const char* word) {
        return Send(Sci::SCI_GETSTYLEAT, text.indexOf(word)) & 0x1F;
    };
    EXPECT_EQ(styleAt("local"), 5);
    EXPECT_EQ(styleAt("print"), 14);
    EXPECT_EQ(styleAt("_VERSION"), 17);
    EXPECT_EQ(styleAt("\"txt"), 6);
    EXPECT_EQ(styleAt("SRV_ServoOn"), 13);
    // The position found is that of the blank before the sign, hence the default style and not
    // that of an operator.
    EXPECT_EQ(styleAt(" = "), 0);
}

// Lua's own functions keep their colours whether or not the script-API list
// names them too: the shipped list holds print, tostring, tonumber and some
// math functions beside the drive's functions.
TEST_F(EditEx, LuaFunctionsKeepTheirStyleWhenTheApiListAlsoNamesThem) {
    const SScriptApiList shipped = LoadScriptApiListFrom(QUILLMARK_SOURCE_DIR "/data/ScriptApi_ENG.ini");
    const QByteArray shippedWords = BuildApiWordLists(shipped).keywords;
    // Guards the premise: if the shipped list did not name these functions, the checks below would
    // prove nothing about the overlap. The trailing blank, together with a leading blank or the
    // start of the list, makes it a match of whole words.
    for (const char* named : {"print ", "tostring ", "tonumber ", "math.abs ", "math.floor "})
        ASSERT_TRUE(shippedWords.startsWith(named) || shippedWords.contains(QByteArray(" ") + named))
            << named;

    const QByteArray text = "n = tonumber(s) print(tostring(n), pairs(t), math.abs(n), math.floor(n), "
                            "math.Clamp(n), SRV_ServoOn(), GetD(1))\r\n";
    constexpr int kApi = 13, kBase = 14, kMath = 15, kIdentifier = 11;
    // The two columns differ in just two rows: math.Clamp is an API word only in the sample list,
    // and GetD only in the shipped one. Those rows show which list is in force, while the Lua
    // functions must look the same under both.
    const struct {
        const char* word;
        int withShippedList;
        int withSampleList; // which names neither Lua function nor GetD
    } cases[] = {
        {"tonumber", kBase, kBase},        {"print", kBase, kBase},     {"tostring", kBase, kBase},
        {"pairs", kBase, kBase},           {"math.abs", kMath, kMath},  {"math.floor", kMath, kMath},
        {"math.Clamp", kIdentifier, kApi}, {"SRV_ServoOn", kApi, kApi}, {"GetD", kApi, kIdentifier},
    };
    for (const bool useShipped : {true, false}) {
        SCOPED_TRACE(useShipped ? "shipped list" : "sample list");
        // Sets up the same editor again for the second round, so words of the earlier list must be
        // gone: GetD falls back from the API style to that of a plain identifier.
        m_edit.SetupLuaEditor(useShipped ? shipped : scripttest::SampleApiList());
        Load(text);
        Paint();
        for (const auto& c : cases)
            EXPECT_EQ(Send(Sci::SCI_GETSTYLEAT, text.indexOf(c.word)) & 0x1F,
                      useShipped ? c.withShippedList : c.withSampleList)
                << c.word;
    }
}

TEST_F(EditEx, TypingAPrefixOpensItsListWithEachEntryOnce) {
    struct Case {
        const char* typed;
        QList<QByteArray> entries;
    };
    // Entries are expected in this order, which is not alphabetical: SRV_ServoOn() comes before
    // SRV_GetAlarm(). In "yAXIS_" the prefix follows another letter and still opens its list, so
    // the match looks at the characters just before the caret and not at a whole word.
    const Case cases[] = {
        {"x = SRV_", {"SRV_GetParam()", "SRV_SetParam()", "SRV_ServoOn()", "SRV_GetAlarm()"}},
        {"TIM_", {"TIM_Wait()", "TIM_Tick()"}},
        {"yAXIS_", {"AXIS_GetPos()"}},
        // Group 7, not the Lua math functions of the keyword sets.
        {"r = math.", {"math.Clamp()", "math.Lerp()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Load("");
        Type(QString::fromLatin1(c.typed));
        ASSERT_TRUE(Ctrl().AutoCActive());
        EXPECT_EQ(CompletionEntries(), c.entries);
        // Walking the entries leaves the list open, so it is closed here before the next case
        // loads its text.
        Key(Qt::Key_Escape);
        EXPECT_FALSE(Ctrl().AutoCActive());
    }
}

TEST_F(EditEx, ChoosingAnEntryInsertsItAndTypingOnSelectsTheMatchingOne) {
    Load("");
    Type(QStringLiteral("a = SRV_Se"));
    ASSERT_TRUE(Ctrl().AutoCActive());
    // Both SRV_SetParam() and SRV_ServoOn() begin with "SRV_Se" and the first in the list is
    // selected. One more letter, "r", rules it out and moves the selection on.
    EXPECT_EQ(Ctrl().AutoCGetCurrentText(), QByteArray("SRV_SetParam()"));
    Type(QStringLiteral("r"));
    EXPECT_EQ(Ctrl().AutoCGetCurrentText(), QByteArray("SRV_ServoOn()"));
    // With the list open, Return accepts the entry instead of breaking the line. The typed
    // "SRV_Ser" is replaced and not repeated in front of the inserted text.
    Key(Qt::Key_Return);
    EXPECT_EQ(m_edit.GetText(), QByteArray("a = SRV_ServoOn()"));
}

TEST_F(EditEx, LowerCaseOrASelectionOpensNoList) {
    // A prefix is case-sensitive and counts only when complete: "Math." differs from "math." in
    // one letter, and "SRV" lacks its underscore.
    for (const char* typed : {"srv_", "tim_", "axis_", "Math.", "SRV", "AXIS"}) {
        SCOPED_TRACE(typed);
        Load("");
        Type(QString::fromLatin1(typed));
        EXPECT_FALSE(Ctrl().AutoCActive());
    }
}

TEST_F(EditEx, EnterKeepsTheBlankIndentationAndEndsTheLineWithCrLf) {
    struct Case {
        QByteArray loaded;
        QByteArray expected;
    };
    // Only the blanks before the first other character are carried over, and a tab ends that run:
    // a line starting with a tab gives no indentation, and two blanks followed by a tab give two.
    const Case cases[] = {
        {"a = 1", "a = 1\r\n"},
        {"        x = 1", "        x = 1\r\n        "},
        {"\tx = 1", "\tx = 1\r\n"},
        {"  \t  y", "  \t  y\r\n  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded.constData());
        Load(c.loaded);
        Key(Qt::Key_Return);
        EXPECT_EQ(m_edit.GetText(), c.expected);
    }
    // The new line goes on with its indentation.
    Load("    if a then");
    Key(Qt::Key_Return);
    Type(QStringLiteral("b()"));
    EXPECT_EQ(m_edit.GetText(), QByteArray("    if a then\r\n    b()"));
}

TEST_F(EditEx, PastedLineFeedsBecomeCrLfWhileALoadedTextKeepsItsOwn) {
    // Loading keeps all three kinds of line end byte for byte, so a script is not altered merely
    // by being opened. Pasting goes through the editor's line-end mode and turns each line feed
    // into CR LF.
    Load("a\nb\rc\r\n");
    EXPECT_EQ(m_edit.GetText(), QByteArray("a\nb\rc\r\n"));
    Load("");
    QApplication::clipboard()->setText(QStringLiteral("x = 1\ny = 2\n"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_edit.GetText(), QByteArray("x = 1\r\ny = 2\r\n"));
}

TEST_F(EditEx, TheLineNumberMarginWidensAtTenThousandLinesAndNarrowsBack) {
    QByteArray text;
    // The loop runs 9,998 times, and each line end opens one more line after the first, which
    // makes 9,999.
    for (int i = 1; i < 9999; ++i)
        text += "x = 1\r\n";
    Load(text); // 9,999 lines, the last one empty
    ASSERT_EQ(Ctrl().GetLineCount(), 9999);
    Paint();
    EXPECT_EQ(Ctrl().GetMarginWidthN(1), 48);
    Key(Qt::Key_Return);
    ASSERT_EQ(Ctrl().GetLineCount(), 10000);
    // Painted again before each reading, so that the width is checked after the editor has had the
    // chance to adapt to the new line count. The fifth digit takes it from 48 to 64.
    Paint();
    EXPECT_EQ(Ctrl().GetMarginWidthN(1), 64);
    EXPECT_EQ(m_edit.LineNumberWidth(), 64);
    // Removes the CR LF as one line end, which brings the count back below the limit; the margin
    // must shrink again and not just grow.
    Key(Qt::Key_Backspace);
    ASSERT_EQ(Ctrl().GetLineCount(), 9999);
    Paint();
    EXPECT_EQ(Ctrl().GetMarginWidthN(1), 48);
}

TEST_F(EditEx, AClickInTheFoldMarginFoldsTheFunctionAndASecondUnfoldsIt) {
    Load("function f()\r\n    x = 1\r\n    y = 2\r\nend\r\nz = 3\r\n");
    Paint();
    ASSERT_NE(Send(Sci::SCI_GETFOLDLEVEL, 0) & Sci::SC_FOLDLEVELHEADERFLAG, 0);
    const int lineHeight = static_cast<int>(Send(Sci::SCI_TEXTHEIGHT, 0));
    const QPoint foldMargin(48 + 8, lineHeight / 2);
    QTest::mouseClick(Editor()->viewport(), Qt::LeftButton, Qt::NoModifier, foldMargin);
    EXPECT_EQ(Send(Sci::SCI_GETFOLDEXPANDED, 0), 0);
    EXPECT_EQ(Send(Sci::SCI_GETLINEVISIBLE, 1), 0);
    EXPECT_EQ(Send(Sci::SCI_GETLINEVISIBLE, 3), 0);
    EXPECT_NE(Send(Sci::SCI_GETLINEVISIBLE, 4), 0);
    QTest::mouseClick(Editor()->viewport(), Qt::LeftButton, Qt::NoModifier, foldMargin);
    EXPECT_NE(Send(Sci::SCI_GETFOLDEXPANDED, 0), 0);
    EXPECT_NE(Send(Sci::SCI_GETLINEVISIBLE, 1), 0);
}

// Answers every box and remembers its text.
class BoxRecorder {
public:
    // The answerer captures this, so the recorder must stay in place for as long as it is
    // installed. The previous answerer is kept and put back by the destructor, which lets
    // recorders be nested.
    BoxRecorder() {
        m_previous = platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
            m_texts << request.text;
            return QMessageBox::Ok;
        });
    }
    ~BoxRecorder() { platform::setMessageBoxAnswerer(m_previous); }
    QStringList m_texts;

private:
    platform::MessageBoxAnswerer m_previous;
};

// Forces the failure for one scope only. The switch is static, so without the reset in the
// destructor it would also hit editors created later.
struct LexerFailure {
    LexerFailure() { CEditEx::ForceLexerFailure(true); }
    ~LexerFailure() { CEditEx::ForceLexerFailure(false); }
};

TEST(EditExWithoutLexer, ShowsTheBoxTwiceCreatesNothingAndEveryOperationLeavesItAlone) {
    QWidget page;
    auto* placeholder = new QFrame(&page);
    placeholder->setObjectName(QStringLiteral("c3049"));
    BoxRecorder boxes;
    std::unique_ptr<CEditEx> edit;
    {
        // Only the constructor runs under the forced failure. CreateInDialog is called after the
        // switch is off and still has to fail, so the object itself must remember that it has no
        // lexer.
        LexerFailure failure;
        edit = std::make_unique<CEditEx>();
    }
    const QString text = QString::fromLatin1(CEditEx::kLexerMissingText);
    // The constructor shows the first box and CreateInDialog the second, both with the same text.
    EXPECT_EQ(boxes.m_texts, QStringList{text});
    EXPECT_FALSE(edit->IsLexerReady());
    EXPECT_FALSE(edit->CreateInDialog(CEditEx::kEditorControlId, &page));
    EXPECT_EQ(boxes.m_texts, (QStringList{text, text}));
    EXPECT_EQ(edit->Widget(), nullptr);
    EXPECT_EQ(edit->GetCtrl(), nullptr);
    // The placeholder must still be the widget found under its name, so the failed creation has
    // neither replaced nor removed it.
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("c3049")), placeholder);
    EXPECT_TRUE(page.findChildren<QsciScintillaBase*>().isEmpty());

    // From here on there is no component behind the object, so each call has to cope with a null
    // GetCtrl(). Those that return something give an empty text, 0 or false; the others must
    // simply return, and none may show a third box.
    edit->SetupLuaEditor(scripttest::SampleApiList());
    edit->SetText("x = 1", true);
    EXPECT_EQ(edit->GetText(), QByteArray());
    EXPECT_EQ(edit->GetCurLine(), QByteArray());
    edit->ReplaceSel("y");
    edit->SetSel(0, 1);
    EXPECT_EQ(edit->GetLineEndPosition(0), 0);
    EXPECT_FALSE(edit->IsModified());
    edit->SetSavePoint();
    edit->Undo();
    edit->Redo();
    edit->Cut();
    edit->Copy();
    edit->Paste();
    edit->SelectAll();
    edit->OpenFindReplace(true);
    edit->OnFindReplaceMessage(0x8 | 0x1);
    edit->UpdateLineNumberWidth();
    edit->ToggleFoldAt(0);
    EXPECT_EQ(edit->CaretLineIndent(), 0);
    EXPECT_EQ(boxes.m_texts.size(), 2);
}

TEST(EditExHelpers, BlanksAndIdentifierTest) {
    EXPECT_EQ(CEditEx::Blanks(0), QByteArray());
    EXPECT_EQ(CEditEx::Blanks(3), QByteArray("   "));
    struct Case {
        const char* text;
        bool nonIdentifier;
    };
    // An empty text has no offending character and gives false. Letters, digits and underscores
    // pass, a dot or a blank does not, and neither do the bytes of a character outside ASCII.
    for (const Case& c : {Case{"", false}, Case{"abc_XYZ_09", false}, Case{"a.b", true}, Case{"a b", true},
                          Case{"\xe6\xb8\xa9", true}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CEditEx::HasNonIdentifierChar(c.text), c.nonIdentifier);
    }
}

} // namespace
