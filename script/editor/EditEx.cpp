/*
 * Wraps a Scintilla control as the Lua script editor: it colours and folds text, offers
 * completions, indents new lines and runs find and replace. CreateInDialog must succeed before the
 * text methods have an effect; it connects the control's notifications, and SetupLuaEditor then
 * sets lexer, word lists, styles and margins. Typing comes back through handlers such as
 * OnCharAdded and OnModified. Find requests go from the dialog through OnFindReplaceMessage to
 * FindOnce, which keeps its place in the selection and in m_firstSearch, m_wrapped and
 * m_searchStart. The open dialog and the last search settings are kept in FindState().
 */
#include "EditEx.h"

#include "ApiWordLists.h"
#include "FindState.h"
#include "FixedPitchFont.h"
#include "MessageHelpers.h"
#include "ScintillaCtrl.h"
#include "ScintillaFindReplaceDlg.h"
#include "ScriptApiList.h"
#include "StatementTemplates.h"
#include "WaitCursor.h"

#include "Beep.h"

#include <Qsci/qsciscintillabase.h>

#include <QKeyEvent>
#include <QList>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
using Sci = QsciScintillaBase;

// Scintilla takes colours as 0x00BBGGRR, so 0x8B0000 is blue 0x8B without green or red, and
// 0x0000FF in the table below is pure red.
constexpr unsigned kBlack = 0x000000;
constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kGreen = 0x008000;
constexpr unsigned kDarkBlue = 0x8B0000;
constexpr int kFontSize = 12;

// The Lua lexer's style numbers (the component's header leaves them out).
enum ELuaStyle : int {
    // These must equal the numbers the lexer puts on the text; a wrong one would colour a
    // different kind of token.
    kLuaDefault = 0,
    kLuaComment = 1,
    kLuaCommentLine = 2,
    kLuaCommentDoc = 3,
    kLuaNumber = 4,
    kLuaWord = 5,
    kLuaString = 6,
    kLuaPreprocessor = 9,
    kLuaOperator = 10,
    kLuaIdentifier = 11,
    kLuaWord2 = 13,
    kLuaWord3 = 14,
    kLuaWord4 = 15,
    kLuaWord5 = 16,
    kLuaWord6 = 17,
    kLuaLabel = 20,
};

// The colours of the Lua lexer's styles (0x00BBGGRR), in the order they are
// applied. Styles not listed keep the default.
struct SLexerStyle {
    int style;
    unsigned fore;
    unsigned back;
};
// Keyword sets 0 to 5 of SetupLuaEditor come out as kLuaWord and kLuaWord2 to kLuaWord6. The
// drive's functions in set 1 therefore get kLuaWord2, while Lua's base, math and table functions
// in sets 2 to 4 share one dark blue.
constexpr SLexerStyle kLexerStyles[] = {
    {kLuaDefault, kBlack, kWhite},    {kLuaComment, kGreen, kWhite},        {kLuaCommentLine, kGreen, kWhite},
    {kLuaCommentDoc, kGreen, kWhite}, {kLuaNumber, 0x808000, kWhite},       {kLuaWord, 0xF00000, kWhite},
    {kLuaWord2, 0x0080FF, kWhite},    {kLuaWord3, kDarkBlue, kWhite},       {kLuaWord4, kDarkBlue, kWhite},
    {kLuaWord5, kDarkBlue, kWhite},   {kLuaWord6, 0x3A00FF, kWhite},        {kLuaString, 0x0034FF, 0xBBFFFF},
    {kLuaIdentifier, kBlack, kWhite}, {kLuaPreprocessor, 0x000080, kWhite}, {kLuaOperator, 0x008080, kWhite},
    {kLuaLabel, 0x0000FF, kWhite},
};

// One marker of the fold margin: Scintilla's folder marker number, the shape drawn for it and its
// background. SetupLuaEditor gives them all a white foreground.
struct SFoldMarker {
    int marker;
    int symbol;
    unsigned back;
};
// Scintilla draws the fold tree from these seven marker numbers; one left out would keep its
// default shape and break the lines of the tree.
constexpr SFoldMarker kFoldMarkers[] = {
    {Sci::SC_MARKNUM_FOLDEROPEN, Sci::SC_MARK_CIRCLEMINUS, 0xFF0000},
    {Sci::SC_MARKNUM_FOLDER, Sci::SC_MARK_CIRCLEPLUS, kBlack},
    {Sci::SC_MARKNUM_FOLDERSUB, Sci::SC_MARK_VLINE, kBlack},
    {Sci::SC_MARKNUM_FOLDERTAIL, Sci::SC_MARK_LCORNERCURVE, kBlack},
    {Sci::SC_MARKNUM_FOLDEREND, Sci::SC_MARK_CIRCLEPLUSCONNECTED, kBlack},
    {Sci::SC_MARKNUM_FOLDEROPENMID, Sci::SC_MARK_CIRCLEMINUSCONNECTED, kBlack},
    {Sci::SC_MARKNUM_FOLDERMIDTAIL, Sci::SC_MARK_TCORNERCURVE, kBlack},
};

// Each of these lists ends in a blank because DriveOnlyWords joins them end to end. Without it
// "goto" and "ipairs" would run together as one word, and neither would be filtered out of the API
// names.
constexpr const char* kLuaKeywords =
    "and break do else elseif end false for function if in local nil not or repeat return then true until "
    "while goto ";
constexpr const char* kBaseFunctions = "ipairs pairs next print select tonumber tostring type ";
constexpr const char* kMathFunctions =
    "math.abs math.acos math.asin math.atan math.ceil math.cos math.deg math.exp math.tointeger math.floor "
    "math.fmod math.ult math.log math.max math.min math.modf math.rad math.random math.randomseed math.sin "
    "math.sqrt math.tan math.type ";
constexpr const char* kTableFunctions =
    "table.concat table.insert table.pack table.unpack table.remove table.move table.sort ";
constexpr const char* kConstants = "_G _VERSION pi huge maxinteger mininteger ";

// The API names less Lua's own words: the lexer takes keyword set 1 before
// the sets of Lua's functions, so a Lua function that the script-API list
// also names would otherwise take the drive functions' colour.
QByteArray DriveOnlyWords(const QByteArray& apiWords) {
    const QList<QByteArray> luaWords = QByteArray(kLuaKeywords)
                                           .append(kBaseFunctions)
                                           .append(kMathFunctions)
                                           .append(kTableFunctions)
                                           .append(kConstants)
                                           .split(' ');
    QByteArray words;
    // Trailing or doubled blanks give empty pieces, which are dropped. For example, "type  foo"
    // gives "foo ", since "type" is one of the base functions.
    for (const QByteArray& word : apiWords.split(' '))
        if (!word.isEmpty() && !luaWords.contains(word))
            words += word + ' ';
    return words;
}

constexpr int kIndentGuideStyle = 37;
constexpr int kFoldMargin = 2;
constexpr int kLineNumberMargin = 1;

// Read in the constructor, so a change affects editors made afterwards and not those that already
// exist.
bool g_forceLexerFailure = false;

// Whether the linked component takes the Lua lexer, asked once of a probe.
bool LuaLexerLinked() {
    // Setting the lexer and reading it back shows whether it was accepted. The probe is a widget,
    // so the first call needs the QApplication to exist; later calls reuse the stored answer.
    static const bool linked = [] {
        QsciScintillaBase probe;
        probe.SendScintilla(Sci::SCI_SETLEXER, static_cast<unsigned long>(Sci::SCLEX_LUA));
        return probe.SendScintilla(Sci::SCI_GETLEXER) == Sci::SCLEX_LUA;
    }();
    return linked;
}

// Width of the line number margin in pixels, stepped by the digits needed: 9,999 lines fit in 48,
// 10,000 take 64 and 1,000,000 take 80.
int LineNumberWidthFor(intptr_t lines) {
    if (lines < 10000)
        return 48;
    return lines < 1000000 ? 64 : 80;
}

int SearchFlags(bool matchCase, bool wholeWord) {
    return (matchCase ? Sci::SCFIND_MATCHCASE : 0) | (wholeWord ? Sci::SCFIND_WHOLEWORD : 0);
}
} // namespace

// Knows while a key that makes a new line is being handled. The component's
// Qt binding hands no text with the insertion check, so the check learns
// that the insertion is the CR LF of a new line from the key that makes it.
class CNewLineKeyWatch : public QObject {
public:
    using QObject::QObject;
    // True once for the key being handled.
    bool Take() { return std::exchange(m_pending, false); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Another key's press clears the mark too, so a Return that led to no insertion cannot
            // make a later two-byte insertion look like a new line.
            m_pending = key == Qt::Key_Return || key == Qt::Key_Enter;
        } else if (event->type() == QEvent::KeyRelease) {
            m_pending = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_pending = false;
};

const char* const CEditEx::kLexerMissingText = "Could not find the Lexilla CreateLexer function";

void CEditEx::ForceLexerFailure(bool fail) {
    g_forceLexerFailure = fail;
}

// The lexer is judged once per editor, here. CreateInDialog goes by the stored answer and shows
// the message again when it refuses.
CEditEx::CEditEx() {
    m_lexerReady = !g_forceLexerFailure && LuaLexerLinked();
    if (!m_lexerReady)
        ShowLexerMissing();
}

CEditEx::~CEditEx() {
    // A dialog of this editor must not report to it once it is gone.
    if (m_dialog)
        delete m_dialog.data();
}

void CEditEx::ShowLexerMissing() const {
    ShowMessageText(QString::fromLatin1(kLexerMissingText), QMessageBox::Ok, QMessageBox::Warning);
}

QWidget* CEditEx::Widget() const {
    return m_ctrl ? m_ctrl->Widget() : nullptr;
}

bool CEditEx::CreateInDialog(int controlId, QWidget* page) {
    if (!m_lexerReady) {
        ShowLexerMissing();
        return false;
    }
    m_page = page;
    // The control is built apart and handed to m_ctrl only once it has taken the dialog control's
    // place, so a failure does not leave a half-made editor behind for the other methods to use.
    auto ctrl = std::make_unique<CScintillaCtrl>();
    if (!ctrl->CreateFromDialogControl(controlId, page))
        return false;
    m_ctrl = std::move(ctrl);
    // UTF-8 in the editor; the document converts from and to code page 936.
    m_ctrl->SetCodePage(Sci::SC_CP_UTF8);
    // Enter gives CR LF as the scripts have, and the automatic indentation
    // waits for exactly that; pasted text is converted to it.
    m_ctrl->SetEOLMode(Sci::SC_EOL_CRLF);
    m_ctrl->SetPasteConvertEndings(true);
    // Must come after m_ctrl is set: the connections need its widget, and OnCharAdded and
    // OnModified use m_ctrl without testing it.
    ConnectNotifications();
    return true;
}

void CEditEx::ConnectNotifications() {
    QsciScintillaBase* editor = m_ctrl->Widget();
    // The editor widget is the watch's parent and deletes it. The filter passes key events on, so
    // the editor still handles them itself.
    m_newLineKey = new CNewLineKeyWatch(editor);
    editor->installEventFilter(m_newLineKey);
    // Direct connections: an insertion can only be changed while it is
    // being checked.
    QObject::connect(
        editor, &QsciScintillaBase::SCN_CHARADDED, editor, [this](int ch) { OnCharAdded(ch); },
        Qt::DirectConnection);
    QObject::connect(
        editor, &QsciScintillaBase::SCN_UPDATEUI, editor, [this](int) { OnUpdateUi(); },
        Qt::DirectConnection);
    QObject::connect(
        editor, &QsciScintillaBase::SCN_MODIFIED, editor,
        [this](int position, int type, const char* text, int length, int, int, int, int, int, int) {
            OnModified(position, type, text, length);
        },
        Qt::DirectConnection);
    QObject::connect(
        editor, &QsciScintillaBase::SCN_MARGINCLICK, editor,
        [this](int position, int, int margin) { OnMarginClick(position, margin); }, Qt::DirectConnection);
}

// Needs a successful CreateInDialog first; before that the handler is dropped without notice. A
// second call adds a handler and does not replace the first.
void CEditEx::SetTextChangedHandler(std::function<void()> handler) {
    if (!m_ctrl)
        return;
    QObject::connect(m_ctrl->Widget(), &QsciScintillaBase::SCEN_CHANGE, m_ctrl->Widget(), std::move(handler));
}

// Gives the created control its Lua look and behaviour, and keeps the completion lists that
// OnCharAdded shows later. Without a control nothing is stored either, so it has to follow
// CreateInDialog.
void CEditEx::SetupLuaEditor(const SScriptApiList& apis) {
    if (!m_ctrl)
        return;
    const SApiWordLists lists = BuildApiWordLists(apis);
    m_apiKeywords = lists.keywords;
    m_srvList = lists.srv;
    m_timList = lists.tim;
    m_axisList = lists.axis;
    m_mathList = lists.math;

    CScintillaCtrl& c = *m_ctrl;
    c.SetLexer(Sci::SCLEX_LUA);
    c.SetKeyWords(0, kLuaKeywords);
    c.SetKeyWords(1, DriveOnlyWords(m_apiKeywords).constData());
    c.SetKeyWords(2, kBaseFunctions);
    c.SetKeyWords(3, kMathFunctions);
    c.SetKeyWords(4, kTableFunctions);
    c.SetKeyWords(5, kConstants);
    c.SetTabWidth(4);
    c.SetUseTabs(false);

    const QByteArray font = FixedPitchFamily(QStringLiteral("Consolas")).toUtf8();
    SetStyle(Sci::STYLE_DEFAULT, kBlack, kWhite, kFontSize, font.constData());
    // Copies the default style, font and size included, to all styles. It has to come before the
    // lexer colours and the indentation guide's style, which it would otherwise wipe out.
    c.StyleClearAll();
    for (const SLexerStyle& s : kLexerStyles)
        SetStyle(s.style, s.fore, s.back);

    c.SetIndentationGuides(Sci::SC_IV_LOOKBOTH);
    SetStyle(kIndentGuideStyle, 0xC0C0C0, kWhite);

    c.SetMarginTypeN(kFoldMargin, Sci::SC_MARGIN_SYMBOL);
    c.SetMarginWidthN(kFoldMargin, 16);
    // Scintilla reports clicks only for sensitive margins, so folding by mouse through
    // OnMarginClick depends on this.
    c.SetMarginSensitiveN(kFoldMargin, true);
    c.SetMarginMaskN(kFoldMargin, Sci::SC_MASK_FOLDERS);
    // Makes the lexer work out fold levels; without them the fold margin would have nothing to
    // show or toggle.
    c.SetProperty("fold", "1");
    for (const SFoldMarker& m : kFoldMarkers)
        DefineMarker(m.marker, m.symbol, kWhite, m.back);
    c.SetFoldFlags(Sci::SC_FOLDFLAG_LINEAFTER_CONTRACTED);

    // Margin 0 is present but has no width, so the line numbers are the leftmost thing seen.
    c.SetMarginWidthN(0, 0);
    c.SetMarginTypeN(0, Sci::SC_MARGIN_SYMBOL);
    c.SetMarginMaskN(0, 1);
    c.SetMarginBackN(0, kWhite);

    c.SetMarginTypeN(kLineNumberMargin, Sci::SC_MARGIN_NUMBER);
    c.SetMarginWidthN(kLineNumberMargin, 48);
    // Must agree with the width just set, because UpdateLineNumberWidth touches the margin only
    // when its result differs from this value.
    m_lineNumberWidth = 48;
    c.SetMarginMaskN(kLineNumberMargin, 0);

    // AutoCShow splits its list at this character, so the entries of the completion lists have to
    // be parted by newlines.
    c.AutoCSetSeparator('\n');
    // The lists keep the script-API file's order, so the component must not
    // expect them sorted when it selects the entry matching what is typed.
    c.AutoCSetOrder(Sci::SC_ORDER_CUSTOM);
    c.SetMultipleSelection(true);
}

// With `reset` the text counts as freshly loaded: Undo cannot bring back the previous text,
// IsModified is false and the caret is at the start. Without it the change can be undone and
// counts as a modification. The text goes over as a C string and so ends at its first zero byte.
void CEditEx::SetText(const QByteArray& utf8, bool reset) {
    if (!m_ctrl)
        return;
    m_ctrl->SetText(utf8.constData());
    if (reset) {
        m_ctrl->EmptyUndoBuffer();
        m_ctrl->SetSavePoint();
        m_ctrl->GotoPos(0);
    }
}

QByteArray CEditEx::GetText() const {
    return m_ctrl ? m_ctrl->GetText(m_ctrl->GetLength()) : QByteArray();
}
QByteArray CEditEx::GetCurLine() const {
    return m_ctrl ? m_ctrl->GetCurLine() : QByteArray();
}

void CEditEx::ReplaceSel(const QByteArray& utf8) {
    if (m_ctrl)
        m_ctrl->ReplaceSel(utf8.constData());
}

void CEditEx::SetSel(intptr_t anchor, intptr_t caret) {
    if (m_ctrl)
        m_ctrl->SetSel(anchor, caret);
}

intptr_t CEditEx::GetLineEndPosition(intptr_t line) const {
    return m_ctrl ? m_ctrl->GetLineEndPosition(line) : 0;
}

bool CEditEx::IsModified() const {
    return m_ctrl && m_ctrl->GetModify();
}

void CEditEx::SetSavePoint() {
    if (m_ctrl)
        m_ctrl->SetSavePoint();
}

void CEditEx::Undo() {
    if (m_ctrl)
        m_ctrl->Undo();
}
void CEditEx::Redo() {
    if (m_ctrl)
        m_ctrl->Redo();
}
void CEditEx::Cut() {
    if (m_ctrl)
        m_ctrl->Cut();
}
void CEditEx::Copy() {
    if (m_ctrl)
        m_ctrl->Copy();
}
void CEditEx::Paste() {
    if (m_ctrl)
        m_ctrl->Paste();
}
void CEditEx::SelectAll() {
    if (m_ctrl)
        m_ctrl->SelectAll();
}
void CEditEx::Clear() {
    if (m_ctrl)
        m_ctrl->Clear();
}
void CEditEx::GotoLine(intptr_t line) {
    if (m_ctrl)
        m_ctrl->GotoLine(line);
}

void CEditEx::DefineMarker(int marker, int symbol, unsigned fore, unsigned back) {
    if (!m_ctrl)
        return;
    m_ctrl->MarkerDefine(marker, symbol);
    m_ctrl->MarkerSetFore(marker, fore);
    m_ctrl->MarkerSetBack(marker, back);
}

// A size of 0 or less and a null font leave those settings alone, which lets the lexer styles keep
// the font that StyleClearAll gave them.
void CEditEx::SetStyle(int style, unsigned fore, unsigned back, int size, const char* font) {
    if (!m_ctrl)
        return;
    m_ctrl->StyleSetFore(style, fore);
    m_ctrl->StyleSetBack(style, back);
    if (size > 0)
        m_ctrl->StyleSetSize(style, size);
    if (font != nullptr)
        m_ctrl->StyleSetFont(style, font);
}

// Runs on each update notice, so the margin is set only when the line count crosses one of the
// width steps.
void CEditEx::UpdateLineNumberWidth() {
    if (!m_ctrl)
        return;
    const int width = LineNumberWidthFor(m_ctrl->GetLineCount());
    if (width != m_lineNumberWidth) {
        m_ctrl->SetMarginWidthN(kLineNumberMargin, width);
        m_lineNumberWidth = width;
    }
}

void CEditEx::ToggleFoldAt(intptr_t position) {
    if (m_ctrl)
        m_ctrl->ToggleFold(m_ctrl->LineFromPosition(position));
}

// During the insertion check the line break is not in the text yet, so the current line is still
// the one being left, and its indentation is the one to repeat.
int CEditEx::CaretLineIndent() const {
    return LeadingBlankCount(GetCurLine());
}

// A negative count gives an empty text.
QByteArray CEditEx::Blanks(int count) {
    return QByteArray(std::max(count, 0), ' ');
}

// Tests bytes, not characters: "a_1" gives false and "a.b" true, and each byte of a multi-byte
// UTF-8 character counts as outside an identifier. An empty text gives false.
bool CEditEx::HasNonIdentifierChar(const QByteArray& text) {
    return std::any_of(text.begin(), text.end(), [](char ch) {
        return !((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                 ch == '_');
    });
}

// Offers a completion list as soon as the text before the caret ends in a known prefix. The
// character passed in is not needed, because the bytes are read back from the document; with text
// selected nothing is offered.
void CEditEx::OnCharAdded(int) {
    CScintillaCtrl& c = *m_ctrl;
    const intptr_t caret = c.GetSelectionStart();
    if (caret != c.GetSelectionEnd())
        return;
    // The bytes before the caret, exactly and case-sensitively; what comes
    // before the prefix does not matter.
    const auto before = [&c, caret](intptr_t count) {
        // One byte more than asked for, because the component ends the range with a zero; the
        // truncation below takes it off again.
        QByteArray bytes(static_cast<qsizetype>(count) + 1, '\0');
        Sci_TextRangeFull range;
        range.chrg = {caret - count, caret};
        range.lpstrText = bytes.data();
        c.GetTextRangeFull(&range);
        bytes.truncate(static_cast<qsizetype>(count));
        return bytes;
    };
    const auto show = [&c](intptr_t entered, const QByteArray& list) {
        if (!list.isEmpty())
            c.AutoCShow(entered, list.constData());
    };
    // The length tests keep the range from starting before position 0. With the caret at 10 the
    // bytes 6 to 10 are compared here. At most one list opens, since neither five-byte prefix ends
    // in one of the four-byte ones.
    if (caret >= 4) {
        const QByteArray four = before(4);
        if (four == "TIM_")
            show(4, m_timList);
        else if (four == "SRV_")
            show(4, m_srvList);
    }
    if (caret >= 5) {
        const QByteArray five = before(5);
        if (five == "AXIS_")
            show(5, m_axisList);
        else if (five == "math.")
            show(5, m_mathList);
    }
}

void CEditEx::OnUpdateUi() {
    UpdateLineNumberWidth();
}

// Indents a new line while it is being inserted: the CR LF is swapped for CR LF plus as many
// blanks as the caret's line begins with. On a line indented by 4 the two bytes become six. Other
// insertions pass unchanged.
void CEditEx::OnModified(int, int modificationType, const char* text, int length) {
    if ((modificationType & Sci::SC_MOD_INSERTCHECK) == 0 || length != 2)
        return;
    // The text, where the binding gives it, must be exactly CR LF; without
    // it, the new-line key says so.
    const bool newLineKey = m_newLineKey != nullptr && m_newLineKey->Take();
    if (text != nullptr ? std::memcmp(text, "\r\n", 2) != 0 : !newLineKey)
        return;
    const QByteArray insertion = "\r\n" + Blanks(CaretLineIndent());
    m_ctrl->ChangeInsertion(insertion.size(), insertion.constData());
}

// The margin number is not looked at, because SetupLuaEditor makes only the fold margin sensitive.
void CEditEx::OnMarginClick(int position, int) {
    ToggleFoldAt(position);
}

// Find and replace.

void CEditEx::OpenFindReplace(bool findOnly) {
    if (!m_ctrl)
        return;
    SFindState& state = FindState();
    // Starts a new search series, so FindOnce takes its starting point from the present selection
    // and may wrap again.
    m_firstSearch = 1;
    // FindState() holds one open dialog, which may belong to another editor. It is closed first,
    // and the pointer is cleared whether or not closing did so.
    if (state.openDialog)
        state.openDialog->close();
    state.openDialog = nullptr;

    // A selection within one line becomes the text to find. An empty one, or one with a line
    // break, leaves the previous find text in place.
    const QByteArray selected = m_ctrl->GetSelText();
    if (!selected.isEmpty() && !selected.contains('\r') && !selected.contains('\n'))
        state.findText = QString::fromUtf8(selected);

    CScintillaFindReplaceDlg* dialog = MakeFindDialog();
    const unsigned flags = (state.searchDown ? findreplace::kDown : 0u) |
                           (state.matchCase ? findreplace::kMatchCase : 0u) |
                           (state.wholeWord ? findreplace::kWholeWord : 0u);
    QWidget* owner = m_page ? m_page.data() : Widget();
    // The dialog is entered in the shared state only after Create succeeded, so on failure it can
    // be deleted here with nothing pointing to it.
    if (!dialog->Create(findOnly, state.findText, state.replaceText, flags, owner)) {
        delete dialog;
        return;
    }
    state.openDialog = dialog;
    m_dialog = dialog;
    // The dialog is also the connection's context, so deleting it, as the destructor does, ends
    // the calls into this editor.
    QObject::connect(dialog, &CScintillaFindReplaceDlg::findReplace, dialog,
                     [this](unsigned request) { OnFindReplaceMessage(request); });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

CScintillaFindReplaceDlg* CEditEx::MakeFindDialog() {
    return new CScintillaFindReplaceDlg();
}

void CEditEx::PlaceFindDialog() {}

// Turns one request of the dialog into one action. The texts are read from the open dialog and the
// options from the flags; replacing all takes no direction because it runs from the top down.
void CEditEx::OnFindReplaceMessage(unsigned flags) {
    using namespace findreplace;
    SFindState& state = FindState();
    // Handled before the dialog is used, since a closing dialog only has to be forgotten.
    if ((flags & kDialogTerm) != 0) {
        state.openDialog = nullptr;
        return;
    }
    CScintillaFindReplaceDlg* dialog = state.openDialog.data();
    if (dialog == nullptr || !m_ctrl)
        return;
    const bool down = (flags & kDown) != 0;
    const bool matchCase = (flags & kMatchCase) != 0;
    const bool wholeWord = (flags & kWholeWord) != 0;
    if ((flags & kFindNext) != 0)
        FindNextFromDialog(dialog->GetFindString(), down, matchCase, wholeWord, false);
    else if ((flags & kReplace) != 0)
        ReplaceCurrentMatch(dialog->GetFindString(), down, matchCase, wholeWord, false,
                            dialog->GetReplaceString());
    else if ((flags & kReplaceAll) != 0)
        ReplaceAllMatches(dialog->GetFindString(), dialog->GetReplaceString(), matchCase, wholeWord, false);
}

namespace {
// Remembers the search, so the next dialog that OpenFindReplace makes starts with the same text
// and options, whichever editor opens it.
void StoreFindState(const QString& text, bool down, bool matchCase, bool wholeWord, bool regExp) {
    SFindState& state = FindState();
    state.findText = text;
    state.searchDown = down;
    state.matchCase = matchCase;
    state.wholeWord = wholeWord;
    state.regExp = regExp;
}
} // namespace

void CEditEx::FindNextFromDialog(const QString& text, bool down, bool matchCase, bool wholeWord,
                                 bool regExp) {
    if (!m_ctrl)
        return;
    StoreFindState(text, down, matchCase, wholeWord, regExp);
    FindAndShow(text, down, matchCase, wholeWord);
}

void CEditEx::FindAndShow(const QString& text, bool down, bool matchCase, bool wholeWord) {
    if (FindWithWaitCursor(text, down, matchCase, wholeWord)) {
        // A match inside a folded block is unfolded.
        m_ctrl->EnsureVisible(m_ctrl->LineFromPosition(m_ctrl->GetSelectionStart()));
        if (FindState().openDialog)
            PlaceFindDialog();
    } else {
        ReportNotFound();
    }
}

// Ends the series as well as beeping: the next search starts a new one and is allowed to wrap, so
// repeating a search at the end of the text carries on from the top.
void CEditEx::ReportNotFound() {
    m_firstSearch = 1;
    platform::beep();
}

bool CEditEx::FindWithWaitCursor(const QString& text, bool down, bool matchCase, bool wholeWord) {
    CUieWaitCursor wait;
    return FindOnce(text, down, matchCase, wholeWord);
}

// Finds and selects the next match, down or up, and is the step shared by finding and replacing
// all. With the only match at 100 to 105 and the caret at 50, the first call selects it, the
// second fails and ReportNotFound restarts the series, and the third wraps and selects it again.
bool CEditEx::FindOnce(const QString& text, bool down, bool matchCase, bool wholeWord) {
    if (!m_ctrl)
        return false;
    const QByteArray bytes = text.toUtf8();
    // An empty text would match at every position without end.
    if (bytes.isEmpty())
        return false;
    CScintillaCtrl& c = *m_ctrl;
    const intptr_t a = c.GetSelectionStart();
    const intptr_t b = c.GetSelectionEnd();
    // Notes where the series begins, which later bounds the wrapped search. The near edge of the
    // selection is taken going down and the far edge going up, so a match that is already selected
    // lies in the part left for the wrap.
    if (m_firstSearch != 0) {
        m_firstSearch = 0;
        m_wrapped = 0;
        m_searchStart = down ? a : b;
    }
    intptr_t from = a;
    intptr_t to = b;
    // Past the selected match, by a whole character in UTF-8.
    if (a != b) {
        if (down)
            from = c.PositionAfter(a);
        else
            to = c.Send(Sci::SCI_POSITIONBEFORE, a);
    }
    const intptr_t length = c.GetLength();
    const int flags = SearchFlags(matchCase, wholeWord);
    if (down ? SearchAndSelect(flags, from, length, bytes) : SearchAndSelect(flags, to, 0, bytes)) {
        // A hit uses up the wrap too. The loop in ReplaceAllMatches ends because of this: after
        // the last match the search fails and does not start over at the top, where it could find
        // text just inserted.
        m_wrapped = 1;
        return true;
    }
    if (m_wrapped != 0)
        return false;
    // One wrap per series, over the part not yet covered.
    m_wrapped = 1;
    const intptr_t size = bytes.size();
    if (down) {
        // Reaches past the starting point by the length of the text, so a match that begins before
        // it or on it is still found. For a start of 100 and 5 bytes the range is 0 to 105.
        const intptr_t end = std::min(m_searchStart + size, length);
        m_searchStart = 0;
        return SearchAndSelect(flags, 0, end, bytes);
    }
    // The same going up, from the end of the text: with a selected match from 100 to 105 the start
    // is 105, and the search runs back to 100.
    const intptr_t end = std::max<intptr_t>(m_searchStart - size, 0);
    m_searchStart = length;
    return SearchAndSelect(flags, length, end, bytes);
}

// Searches from `from` to `to`, backwards when `from` is the larger. A match is selected, and that
// selection is where the next FindOnce starts; without a match the selection stays as it was.
bool CEditEx::SearchAndSelect(int searchFlags, intptr_t from, intptr_t to, const QByteArray& text) {
    Sci_TextToFindFull find;
    find.chrg = {from, to};
    find.lpstrText = text.constData();
    if (m_ctrl->FindTextFull(searchFlags, &find) < 0)
        return false;
    m_ctrl->SetSel(find.chrgText.cpMin, find.chrgText.cpMax);
    return true;
}

// Tells whether the selection is itself a match under the given options, so that
// ReplaceCurrentMatch does not overwrite text the user merely happened to select.
bool CEditEx::SelectionMatchesFind(const QString& text, bool matchCase, bool wholeWord) {
    if (!m_ctrl)
        return false;
    CScintillaCtrl& c = *m_ctrl;
    const intptr_t a = c.GetSelectionStart();
    const intptr_t b = c.GetSelectionEnd();
    // Bytes against bytes, so a text with multi-byte characters can match.
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty() || b - a != bytes.size())
        return false;
    // The component does the comparison, so case and word boundaries are judged as in the search
    // itself. The hit must cover the selection from end to end.
    c.SetSearchFlags(SearchFlags(matchCase, wholeWord));
    c.TargetFromSelection();
    return c.SearchInTarget(bytes.size(), bytes.constData()) >= 0 && c.GetTargetStart() == a &&
           c.GetTargetEnd() == b;
}

// Replaces the selection only if it is a match, then looks for the next one. With no match
// selected the first request therefore just finds, and the second replaces and moves on.
void CEditEx::ReplaceCurrentMatch(const QString& text, bool down, bool matchCase, bool wholeWord, bool regExp,
                                  const QString& replacement) {
    if (!m_ctrl)
        return;
    StoreFindState(text, down, matchCase, wholeWord, regExp);
    FindState().replaceText = replacement;
    if (SelectionMatchesFind(text, matchCase, wholeWord))
        m_ctrl->ReplaceSel(replacement.toUtf8().constData());
    FindAndShow(text, down, matchCase, wholeWord);
}

void CEditEx::ReplaceAllMatches(const QString& text, const QString& replacement, bool matchCase,
                                bool wholeWord, bool regExp) {
    if (!m_ctrl)
        return;
    // The direction is stored as down because the replacing runs that way; a dialog opened later
    // starts with it.
    StoreFindState(text, true, matchCase, wholeWord, regExp);
    FindState().replaceText = replacement;
    const QByteArray with = replacement.toUtf8();
    CUieWaitCursor wait;
    // The component's own change notice counts the characters from the
    // start of the text for assistive tools, on every change: thousands of
    // replacements would take seconds. Only the insertion check is ours, so
    // it alone stays on while the matches are replaced.
    const intptr_t modEvents = m_ctrl->Send(Sci::SCI_GETMODEVENTMASK);
    m_ctrl->Send(Sci::SCI_SETMODEVENTMASK, Sci::SC_MOD_INSERTCHECK);
    const auto restoreModEvents = qScopeGuard([&] { m_ctrl->Send(Sci::SCI_SETMODEVENTMASK, modEvents); });
    // Starting at the very top covers the whole text in one downward pass, so no wrap is needed.
    m_ctrl->SetSel(0, 0);
    // Keeps each match from being shown as selected while the loop runs; both branches below show
    // the selection again.
    m_ctrl->HideSelection(true);
    if (FindOnce(text, true, matchCase, wholeWord)) {
        // Each search starts behind the inserted text, so a replacement that
        // holds the find text is not searched again.
        do
            m_ctrl->ReplaceSel(with.constData());
        while (FindOnce(text, true, matchCase, wholeWord));
        m_ctrl->HideSelection(false);
    } else {
        m_ctrl->HideSelection(false);
        ReportNotFound();
    }
}
