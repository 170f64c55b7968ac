/*
 * Creates the editing widget, passes messages to it and copies its text out as byte arrays. Most
 * members end in Send, which answers 0 while no widget exists, so they do nothing before creation
 * or after the widget is gone. The text members ask for a length, let the component fill a zeroed
 * buffer and cut it at the first NUL. Searches and target calls share one target range and one set
 * of search flags inside the component, so each search overwrites what the previous one left.
 */
#include "ScintillaCtrl.h"

#include "ScalableDlg.h"

#include <Qsci/qsciscintillabase.h>

#include <QLayout>

#include <cstring>
#include <stdexcept>

namespace {
using Sci = QsciScintillaBase;

// The two style bits that Create reads. kChildStyle, 0x50810000, contains both, so an editor made
// with it is shown and can be reached with Tab.
constexpr unsigned kWsVisible = 0x10000000;
constexpr unsigned kWsTabStop = 0x00010000;

// Runs before a length sizes a buffer, so a negative answer ends in an exception and not in a bad
// allocation.
void ThrowIfNegative(intptr_t length) {
    if (length < 0)
        throw std::invalid_argument("negative text length");
}

// The bytes of `buffer` before its first NUL, at most `capacity`.
QByteArray CutAtNul(const QByteArray& buffer, intptr_t capacity) {
    // The capacity bounds the scan when there is no NUL. With capacity 4, the bytes 'a', 'b', NUL,
    // 'c' give "ab".
    return buffer.left(static_cast<qsizetype>(qstrnlen(buffer.constData(), static_cast<uint>(capacity))));
}

// Pointers travel through Send as integers. Ownership stays with the caller, and the memory must
// live until Send returns.
template <class T> intptr_t Ptr(T* pointer) {
    return reinterpret_cast<intptr_t>(pointer);
}
} // namespace

CScintillaCtrl::CScintillaCtrl() = default;

// The QPointer turns null when a Qt parent has already destroyed the widget, so the delete then
// does nothing and the widget is not freed twice.
CScintillaCtrl::~CScintillaCtrl() {
    delete m_widget.data();
}

bool CScintillaCtrl::Create(unsigned style, const QRect& rect, QWidget* parent, int id) {
    // Refused before the old widget is deleted, so a failed call leaves an existing editor as it
    // was.
    if (parent == nullptr)
        return false;
    // A second Create replaces the first editor; its text and settings go with it.
    delete m_widget.data();
    auto* editor = new QsciScintillaBase(parent);
    m_widget = editor;
    editor->setObjectName(QStringLiteral("c%1").arg(id));
    editor->setGeometry(rect);
    // Without the tab stop bit the editor still takes focus by a click, but Tab passes over it.
    editor->setFocusPolicy((style & kWsTabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    // Needs m_widget to be set already, because the values are asked for through Send.
    FetchDirectAccess();
    m_DirectStatusFn = nullptr;
    // A caller that wants UTF-8 must set its code page after Create, since this resets it.
    SetCodePage(0);
    // The page shows its own context menu.
    UsePopUp(0);
    editor->setVisible((style & kWsVisible) != 0);
    return true;
}

// Create runs before the placeholder is touched, so a failure up to that point leaves the page
// unchanged. In a layout, replaceWidget hands back the old layout item, which then belongs to the
// caller and is deleted here.
bool CScintillaCtrl::CreateFromDialogControl(int id, QWidget* parent) {
    if (parent == nullptr)
        return false;
    QWidget* placeholder = scalable::FindControl(parent, id);
    if (placeholder == nullptr)
        return false;
    // The placeholder may sit deeper than `parent`. Its geometry is relative to its own parent
    // widget, so the editor must become a child of that one to land on the same spot.
    QWidget* host = placeholder->parentWidget();
    const QRect rect = placeholder->geometry();
    if (!Create(kChildStyle, rect, host, id))
        return false;
    // Take the placeholder's place in a layout and in the Tab order.
    if (host->layout() != nullptr)
        delete host->layout()->replaceWidget(placeholder, m_widget.data(), Qt::FindChildrenRecursively);
    // Qt ignores setTabOrder for a widget that takes no focus, so the placeholder gets a policy
    // first. The order A, placeholder, B becomes A, placeholder, editor, B, and deleting the
    // placeholder leaves A, editor, B.
    placeholder->setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(placeholder, m_widget.data());
    // Both widgets carry the same name here; clearing this one leaves the editor as the match for
    // a lookup by name.
    placeholder->setObjectName(QString());
    delete placeholder;
    return true;
}

bool CScintillaCtrl::AttachToParent(QWidget* parent) {
    if (m_widget) {
        m_widget->setParent(parent);
        // Changing the parent hides a Qt widget, so it has to be shown again.
        m_widget->show();
        return true;
    }
    return Create(kChildStyle, QRect(0, 0, 0, 0), parent, 0);
}

// Both values belong to one particular widget, so Create fetches them again for each editor it
// makes.
void CScintillaCtrl::FetchDirectAccess() {
    m_DirectFn = GetDirectFunction();
    m_DirectHandle = GetDirectPointer();
}

void* CScintillaCtrl::RefreshDirectAccess() {
    FetchDirectAccess();
    return m_DirectStatusFn;
}

void* CScintillaCtrl::GetDirectFunction() const {
    return reinterpret_cast<void*>(Send(Sci::SCI_GETDIRECTFUNCTION));
}

void* CScintillaCtrl::GetDirectPointer() const {
    return reinterpret_cast<void*>(Send(Sci::SCI_GETDIRECTPOINTER));
}

// Const because the wrapper itself does not change, though a message may well change the document.
// Pointers pass through unsigned long and long, so these must be as wide as a pointer, as on
// 64-bit Linux.
intptr_t CScintillaCtrl::Send(unsigned message, uintptr_t wParam, intptr_t lParam) const {
    if (!m_widget)
        return 0;
    // Both ways are the same call into the component: there is no separate
    // window-message path on this platform.
    if (m_bUseDirect != 0)
        return m_widget->SendScintilla(message, static_cast<unsigned long>(wParam),
                                       static_cast<long>(lParam));
    return m_widget->SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}

void CScintillaCtrl::AutoCSetSeparator(int separator) {
    Send(Sci::SCI_AUTOCSETSEPARATOR, separator);
}
// `lengthEntered` counts the bytes before the caret that already belong to the word: with "SRV_"
// typed it is 4. The items must be divided by the character given to AutoCSetSeparator.
void CScintillaCtrl::AutoCShow(intptr_t lengthEntered, const char* itemList) {
    Send(Sci::SCI_AUTOCSHOW, lengthEntered, Ptr(itemList));
}
bool CScintillaCtrl::AutoCActive() const {
    return Send(Sci::SCI_AUTOCACTIVE) != 0;
}
void CScintillaCtrl::AutoCSetOrder(int order) {
    Send(Sci::SCI_AUTOCSETORDER, order);
}
bool CScintillaCtrl::CallTipActive() const {
    return Send(Sci::SCI_CALLTIPACTIVE) != 0;
}
void CScintillaCtrl::CallTipCancel() {
    Send(Sci::SCI_CALLTIPCANCEL);
}
void CScintillaCtrl::CallTipShow(intptr_t position, const char* definition) {
    Send(Sci::SCI_CALLTIPSHOW, position, Ptr(definition));
}
// Has an effect only while the component is reporting an insertion that is about to happen; it
// swaps the text to be inserted.
void CScintillaCtrl::ChangeInsertion(intptr_t length, const char* text) {
    Send(Sci::SCI_CHANGEINSERTION, length, Ptr(text));
}
void CScintillaCtrl::Clear() {
    Send(Sci::SCI_CLEAR);
}
void CScintillaCtrl::Copy() {
    Send(Sci::SCI_COPY);
}
void CScintillaCtrl::Cut() {
    Send(Sci::SCI_CUT);
}
// Also makes the current text the save point, so GetModify answers false afterwards.
void CScintillaCtrl::EmptyUndoBuffer() {
    Send(Sci::SCI_EMPTYUNDOBUFFER);
}
// Unfolds whatever hides the line; it does not move the caret.
void CScintillaCtrl::EnsureVisible(intptr_t line) {
    Send(Sci::SCI_ENSUREVISIBLE, line);
}

// A found match moves the target onto itself, which is why the range is read back from the target.
// In "abcabc", searching "bc" over 0..6 yields 1 and the range 1..3, while 6..0 searches backwards
// and yields 4 and 4..6. Without a match chrgText stays untouched.
intptr_t CScintillaCtrl::FindTextFull(int searchFlags, Sci_TextToFindFull* ft) {
    if (!m_widget || ft == nullptr || ft->lpstrText == nullptr)
        return -1;
    Send(Sci::SCI_SETTARGETRANGE, ft->chrg.cpMin, ft->chrg.cpMax);
    Send(Sci::SCI_SETSEARCHFLAGS, searchFlags);
    const intptr_t found = Send(Sci::SCI_SEARCHINTARGET, std::strlen(ft->lpstrText), Ptr(ft->lpstrText));
    if (found < 0)
        return -1;
    ft->chrgText.cpMin = GetTargetStart();
    ft->chrgText.cpMax = GetTargetEnd();
    return found;
}

// Counts bytes, not characters; a character of three UTF-8 bytes adds 3.
intptr_t CScintillaCtrl::GetLength() const {
    return Send(Sci::SCI_GETLENGTH);
}
intptr_t CScintillaCtrl::GetLineCount() const {
    return Send(Sci::SCI_GETLINECOUNT);
}
// The position before the line's end characters, so they are not counted in.
intptr_t CScintillaCtrl::GetLineEndPosition(intptr_t line) const {
    return Send(Sci::SCI_GETLINEENDPOSITION, line);
}
bool CScintillaCtrl::GetModify() const {
    return Send(Sci::SCI_GETMODIFY) != 0;
}
intptr_t CScintillaCtrl::GetSelectionEnd() const {
    return Send(Sci::SCI_GETSELECTIONEND);
}
intptr_t CScintillaCtrl::GetSelectionStart() const {
    return Send(Sci::SCI_GETSELECTIONSTART);
}
intptr_t CScintillaCtrl::GetTargetEnd() const {
    return Send(Sci::SCI_GETTARGETEND);
}
intptr_t CScintillaCtrl::GetTargetStart() const {
    return Send(Sci::SCI_GETTARGETSTART);
}
intptr_t CScintillaCtrl::GetCurrentPos() const {
    return Send(Sci::SCI_GETCURRENTPOS);
}

// Bypasses Send because this SendScintilla overload builds the range record that the message
// expects from the two positions and the buffer.
intptr_t CScintillaCtrl::GetTextRangeFull(Sci_TextRangeFull* tr) const {
    if (!m_widget || tr == nullptr || tr->lpstrText == nullptr)
        return 0;
    return m_widget->SendScintilla(Sci::SCI_GETTEXTRANGE, static_cast<long>(tr->chrg.cpMin),
                                   static_cast<long>(tr->chrg.cpMax), tr->lpstrText);
}

void CScintillaCtrl::GotoLine(intptr_t line) {
    Send(Sci::SCI_GOTOLINE, line);
}
void CScintillaCtrl::GotoPos(intptr_t position) {
    Send(Sci::SCI_GOTOPOS, position);
}
void CScintillaCtrl::HideSelection(bool hide) {
    Send(Sci::SCI_HIDESELECTION, hide ? 1 : 0);
}
intptr_t CScintillaCtrl::LineFromPosition(intptr_t position) const {
    return Send(Sci::SCI_LINEFROMPOSITION, position);
}
void CScintillaCtrl::MarkerDefine(int markerNumber, int markerSymbol) {
    Send(Sci::SCI_MARKERDEFINE, markerNumber, markerSymbol);
}
// Colours here and in the style and margin members are 0xBBGGRR, so pure red is 0x0000FF.
void CScintillaCtrl::MarkerSetBack(int markerNumber, unsigned colour) {
    Send(Sci::SCI_MARKERSETBACK, markerNumber, colour);
}
void CScintillaCtrl::MarkerSetFore(int markerNumber, unsigned colour) {
    Send(Sci::SCI_MARKERSETFORE, markerNumber, colour);
}
void CScintillaCtrl::Paste() {
    Send(Sci::SCI_PASTE);
}
// Steps over a whole character of the current code page: in UTF-8 a three-byte character at 10
// gives 13.
intptr_t CScintillaCtrl::PositionAfter(intptr_t position) const {
    return Send(Sci::SCI_POSITIONAFTER, position);
}
void CScintillaCtrl::Redo() {
    Send(Sci::SCI_REDO);
}
// Replaces the selection, or inserts at the caret when it is empty. The text ends at its first
// NUL.
void CScintillaCtrl::ReplaceSel(const char* text) {
    Send(Sci::SCI_REPLACESEL, 0, Ptr(text));
}
// Fills \1 to \9 in the replacement from the last regular expression search, so that search must
// come first. Answers the length of the text put in.
intptr_t CScintillaCtrl::ReplaceTargetRE(intptr_t length, const char* text) {
    return Send(Sci::SCI_REPLACETARGETRE, length, Ptr(text));
}
// Uses the target range and search flags as they stand, so both must be set beforehand. Answers -1
// without a match.
intptr_t CScintillaCtrl::SearchInTarget(intptr_t length, const char* text) {
    return Send(Sci::SCI_SEARCHINTARGET, length, Ptr(text));
}
void CScintillaCtrl::SelectAll() {
    Send(Sci::SCI_SELECTALL);
}
void CScintillaCtrl::SetCodePage(int codePage) {
    Send(Sci::SCI_SETCODEPAGE, codePage);
}
int CScintillaCtrl::GetCodePage() const {
    return static_cast<int>(Send(Sci::SCI_GETCODEPAGE));
}
// Affects line ends typed later; those already in the text are kept.
void CScintillaCtrl::SetEOLMode(int eolMode) {
    Send(Sci::SCI_SETEOLMODE, eolMode);
}
void CScintillaCtrl::SetPasteConvertEndings(bool convert) {
    Send(Sci::SCI_SETPASTECONVERTENDINGS, convert ? 1 : 0);
}
void CScintillaCtrl::SetFoldFlags(int flags) {
    Send(Sci::SCI_SETFOLDFLAGS, flags);
}
void CScintillaCtrl::SetLexer(int lexer) {
    Send(Sci::SCI_SETLEXER, lexer);
}
int CScintillaCtrl::GetLexer() const {
    return static_cast<int>(Send(Sci::SCI_GETLEXER));
}
void CScintillaCtrl::SetIndentationGuides(int indentView) {
    Send(Sci::SCI_SETINDENTATIONGUIDES, indentView);
}
void CScintillaCtrl::SetKeyWords(int keyWordSet, const char* keyWords) {
    Send(Sci::SCI_SETKEYWORDS, keyWordSet, Ptr(keyWords));
}
void CScintillaCtrl::SetMarginBackN(int margin, unsigned colour) {
    Send(Sci::SCI_SETMARGINBACKN, margin, colour);
}
// The cast through int32_t sign-extends the mask: 0xFE000000 arrives as -0x02000000, with the same
// low 32 bits.
void CScintillaCtrl::SetMarginMaskN(int margin, unsigned mask) {
    Send(Sci::SCI_SETMARGINMASKN, margin, static_cast<intptr_t>(static_cast<int32_t>(mask)));
}
void CScintillaCtrl::SetMarginSensitiveN(int margin, bool sensitive) {
    Send(Sci::SCI_SETMARGINSENSITIVEN, margin, sensitive ? 1 : 0);
}
void CScintillaCtrl::SetMarginTypeN(int margin, int marginType) {
    Send(Sci::SCI_SETMARGINTYPEN, margin, marginType);
}
// A width of 0 hides the margin.
void CScintillaCtrl::SetMarginWidthN(int margin, int pixelWidth) {
    Send(Sci::SCI_SETMARGINWIDTHN, margin, pixelWidth);
}
int CScintillaCtrl::GetMarginWidthN(int margin) const {
    return static_cast<int>(Send(Sci::SCI_GETMARGINWIDTHN, margin));
}
void CScintillaCtrl::SetMouseDwellTime(int periodMilliseconds) {
    Send(Sci::SCI_SETMOUSEDWELLTIME, periodMilliseconds);
}
void CScintillaCtrl::SetMultipleSelection(bool multipleSelection) {
    Send(Sci::SCI_SETMULTIPLESELECTION, multipleSelection ? 1 : 0);
}
void CScintillaCtrl::SetProperty(const char* key, const char* value) {
    Send(Sci::SCI_SETPROPERTY, reinterpret_cast<uintptr_t>(key), Ptr(value));
}
void CScintillaCtrl::SetSavePoint() {
    Send(Sci::SCI_SETSAVEPOINT);
}
void CScintillaCtrl::SetSearchFlags(int searchFlags) {
    Send(Sci::SCI_SETSEARCHFLAGS, searchFlags);
}
// A negative caret stands for the end of the document, and a negative anchor for no selection. The
// caret is scrolled into view.
void CScintillaCtrl::SetSel(intptr_t anchor, intptr_t caret) {
    Send(Sci::SCI_SETSEL, anchor, caret);
}
void CScintillaCtrl::SetTabWidth(int tabWidth) {
    Send(Sci::SCI_SETTABWIDTH, tabWidth);
}
// The text ends at its first NUL. The change can be undone until EmptyUndoBuffer is called.
void CScintillaCtrl::SetText(const char* text) {
    Send(Sci::SCI_SETTEXT, 0, Ptr(text));
}
void CScintillaCtrl::SetUseTabs(bool useTabs) {
    Send(Sci::SCI_SETUSETABS, useTabs ? 1 : 0);
}
// Copies the default style over all others, so set the default before this call and the individual
// styles after it.
void CScintillaCtrl::StyleClearAll() {
    Send(Sci::SCI_STYLECLEARALL);
}
void CScintillaCtrl::StyleSetBack(int style, unsigned back) {
    Send(Sci::SCI_STYLESETBACK, style, back);
}
void CScintillaCtrl::StyleSetFont(int style, const char* fontName) {
    Send(Sci::SCI_STYLESETFONT, style, Ptr(fontName));
}
void CScintillaCtrl::StyleSetFore(int style, unsigned fore) {
    Send(Sci::SCI_STYLESETFORE, style, fore);
}
void CScintillaCtrl::StyleSetSize(int style, int sizePoints) {
    Send(Sci::SCI_STYLESETSIZE, style, sizePoints);
}
void CScintillaCtrl::TargetFromSelection() {
    Send(Sci::SCI_TARGETFROMSELECTION);
}
void CScintillaCtrl::ToggleFold(intptr_t line) {
    Send(Sci::SCI_TOGGLEFOLD, line);
}
void CScintillaCtrl::Undo() {
    Send(Sci::SCI_UNDO);
}
void CScintillaCtrl::UsePopUp(int popUpMode) {
    Send(Sci::SCI_USEPOPUP, popUpMode);
}

// Sends the same wParam twice, first for the length and then for the text. For "Mono" an answer of
// 4 gives a 5-byte buffer and an answer of 5 gives 6; the cut returns four bytes either way.
QByteArray CScintillaCtrl::FetchString(unsigned message, uintptr_t wParam) const {
    if (!m_widget)
        return {};
    const intptr_t length = Send(message, wParam, 0);
    ThrowIfNegative(length);
    // One byte more than asked: this core counts the terminator in some
    // answers and not in others, and the cut at the first NUL takes the text.
    QByteArray buffer(static_cast<qsizetype>(length) + 1, '\0');
    Send(message, wParam, Ptr(buffer.data()));
    return CutAtNul(buffer, length + 1);
}

QByteArray CScintillaCtrl::GetCurLine() const {
    if (!m_widget)
        return {};
    // This core answers the line's length plus its terminator and fills at
    // most wParam - 1 bytes, so the answer is passed back as it came.
    const intptr_t length = Send(Sci::SCI_GETCURLINE, 0, 0);
    ThrowIfNegative(length);
    QByteArray buffer(static_cast<qsizetype>(length) + 1, '\0');
    // For an answer of 3 the buffer has 4 bytes and wParam is 4, so at most 3 bytes and a
    // terminator are written.
    Send(Sci::SCI_GETCURLINE, length + 1, Ptr(buffer.data()));
    return CutAtNul(buffer, length);
}

QByteArray CScintillaCtrl::GetSelText() const {
    return FetchString(Sci::SCI_GETSELTEXT, 0);
}

QByteArray CScintillaCtrl::GetText(intptr_t length) const {
    // Checked before the widget, so a negative length throws even without an editor.
    ThrowIfNegative(length);
    if (!m_widget)
        return {};
    // This core copies wParam - 1 bytes and a terminator.
    QByteArray buffer(static_cast<qsizetype>(length) + 1, '\0');
    Send(Sci::SCI_GETTEXT, length + 1, Ptr(buffer.data()));
    // A length beyond the document's end is harmless to the result: the cut drops the unused zero
    // bytes.
    return CutAtNul(buffer, length);
}

QByteArray CScintillaCtrl::GetLine(intptr_t line) const {
    if (!m_widget)
        return {};
    const intptr_t length = Send(Sci::SCI_LINELENGTH, line);
    ThrowIfNegative(length);
    // SCI_GETLINE writes no terminator, so the zeroed extra byte supplies it. The line's end
    // characters are included: "ab" with CR LF has length 4.
    QByteArray buffer(static_cast<qsizetype>(length) + 1, '\0');
    Send(Sci::SCI_GETLINE, line, Ptr(buffer.data()));
    return CutAtNul(buffer, length);
}

QByteArray CScintillaCtrl::AutoCGetCurrentText() const {
    return FetchString(Sci::SCI_AUTOCGETCURRENTTEXT, 0);
}
QByteArray CScintillaCtrl::DescribeKeyWordSets() const {
    return FetchString(Sci::SCI_DESCRIBEKEYWORDSETS, 0);
}
QByteArray CScintillaCtrl::DescribeProperty(const char* name) const {
    return FetchString(Sci::SCI_DESCRIBEPROPERTY, reinterpret_cast<uintptr_t>(name));
}
QByteArray CScintillaCtrl::DescriptionOfStyle(int style) const {
    return FetchString(Sci::SCI_DESCRIPTIONOFSTYLE, style);
}
QByteArray CScintillaCtrl::GetLexerLanguage() const {
    return FetchString(Sci::SCI_GETLEXERLANGUAGE, 0);
}
QByteArray CScintillaCtrl::GetProperty(const char* key) const {
    return FetchString(Sci::SCI_GETPROPERTY, reinterpret_cast<uintptr_t>(key));
}
// Unlike GetProperty, replaces $(name) references in the value by the properties they name.
QByteArray CScintillaCtrl::GetPropertyExpanded(const char* key) const {
    return FetchString(Sci::SCI_GETPROPERTYEXPANDED, reinterpret_cast<uintptr_t>(key));
}
QByteArray CScintillaCtrl::GetPunctuationChars() const {
    return FetchString(Sci::SCI_GETPUNCTUATIONCHARS, 0);
}
// The text matched by a numbered group of the last regular expression search.
QByteArray CScintillaCtrl::GetTag(int tagNumber) const {
    return FetchString(Sci::SCI_GETTAG, tagNumber);
}
QByteArray CScintillaCtrl::GetTargetText() const {
    return FetchString(Sci::SCI_GETTARGETTEXT, 0);
}
QByteArray CScintillaCtrl::GetWhitespaceChars() const {
    return FetchString(Sci::SCI_GETWHITESPACECHARS, 0);
}
QByteArray CScintillaCtrl::GetWordChars() const {
    return FetchString(Sci::SCI_GETWORDCHARS, 0);
}
QByteArray CScintillaCtrl::NameOfStyle(int style) const {
    return FetchString(Sci::SCI_NAMEOFSTYLE, style);
}
QByteArray CScintillaCtrl::PropertyNames() const {
    return FetchString(Sci::SCI_PROPERTYNAMES, 0);
}
QByteArray CScintillaCtrl::StyleGetFont(int style) const {
    return FetchString(Sci::SCI_STYLEGETFONT, style);
}
QByteArray CScintillaCtrl::TagsOfStyle(int style) const {
    return FetchString(Sci::SCI_TAGSOFSTYLE, style);
}
