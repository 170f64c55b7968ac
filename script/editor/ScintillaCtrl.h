// The wrapper through which the script editor drives its editing component:
// one QsciScintillaBase widget, one member per message the editor uses, and
// string members that return delivered text as bytes in the editor's code
// page. Every member is one SendScintilla call, which is already a direct
// call into the component; any other message of the installed core goes
// through Send.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QRect>

#include <cstdint>

class QWidget;
class QsciScintillaBase;

// The range and search records of the newer core's 64-bit messages, kept so
// the members that stand in for them have the same contract.
struct Sci_CharacterRangeFull {
    intptr_t cpMin = 0;
    intptr_t cpMax = 0;
};
struct Sci_TextRangeFull {
    Sci_CharacterRangeFull chrg;
    char* lpstrText = nullptr; // room for cpMax - cpMin bytes and a NUL
};
struct Sci_TextToFindFull {
    Sci_CharacterRangeFull chrg; // cpMin above cpMax searches backwards
    const char* lpstrText = nullptr;
    Sci_CharacterRangeFull chrgText; // the match found
};

class CScintillaCtrl {
public:
    // The style of an editor made in place of a placeholder: child, visible,
    // bordered, tab stop.
    static constexpr unsigned kChildStyle = 0x50810000;

    CScintillaCtrl();
    // Destroys the editor widget if it still exists.
    ~CScintillaCtrl();
    CScintillaCtrl(const CScintillaCtrl&) = delete;
    CScintillaCtrl& operator=(const CScintillaCtrl&) = delete;

    // Makes the editor a child of `parent` at `rect` (parent coordinates),
    // named "c<id>", and starts it at code page 0. False when it could not be
    // made; the direct-access fields then keep their values.
    bool Create(unsigned style, const QRect& rect, QWidget* parent, int id);
    // Puts the editor in the place of the placeholder "c<id>" of `parent`:
    // same geometry, name and Tab order position; the placeholder is deleted.
    // Without such a placeholder returns false and changes nothing.
    bool CreateFromDialogControl(int id, QWidget* parent);
    // Re-parents an existing editor (true), or makes one of zero size with
    // id 0 under `parent`.
    bool AttachToParent(QWidget* parent);

    // The editor widget, or null before creation.
    QsciScintillaBase* Widget() const { return m_widget.data(); }

    // Fetches the direct entry again; answers the status function, which
    // this core does not have (always null).
    void* RefreshDirectAccess();
    int GetUseDirect() const { return m_bUseDirect; }
    void SetUseDirect(int useDirect) { m_bUseDirect = useDirect; }
    // What the editor answers to SCI_GETDIRECTFUNCTION / SCI_GETDIRECTPOINTER,
    // not stored.
    void* GetDirectFunction() const;
    void* GetDirectPointer() const;

    // Any message of the installed core. 0 with no editor.
    intptr_t Send(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0) const;

    // Message members the editor calls.
    void AutoCSetSeparator(int separator);
    void AutoCShow(intptr_t lengthEntered, const char* itemList);
    bool AutoCActive() const;
    void AutoCSetOrder(int order);
    bool CallTipActive() const;
    void CallTipCancel();
    void CallTipShow(intptr_t position, const char* definition);
    void ChangeInsertion(intptr_t length, const char* text);
    void Clear();
    void Copy();
    void Cut();
    void EmptyUndoBuffer();
    void EnsureVisible(intptr_t line);
    // Stand-in for SCI_FINDTEXTFULL by a target search: the match position,
    // or -1; the match range lands in ft->chrgText. The target and search
    // flags are left as the search set them.
    intptr_t FindTextFull(int searchFlags, Sci_TextToFindFull* ft);
    intptr_t GetLength() const;
    intptr_t GetLineCount() const;
    intptr_t GetLineEndPosition(intptr_t line) const;
    bool GetModify() const;
    intptr_t GetSelectionEnd() const;
    intptr_t GetSelectionStart() const;
    intptr_t GetTargetEnd() const;
    intptr_t GetTargetStart() const;
    intptr_t GetCurrentPos() const;
    // Stand-in for SCI_GETTEXTRANGEFULL: fills tr->lpstrText with the bytes
    // cpMin..cpMax and a NUL; answers the byte count.
    intptr_t GetTextRangeFull(Sci_TextRangeFull* tr) const;
    void GotoLine(intptr_t line);
    void GotoPos(intptr_t position);
    void HideSelection(bool hide);
    intptr_t LineFromPosition(intptr_t position) const;
    void MarkerDefine(int markerNumber, int markerSymbol);
    void MarkerSetBack(int markerNumber, unsigned colour);
    void MarkerSetFore(int markerNumber, unsigned colour);
    void Paste();
    intptr_t PositionAfter(intptr_t position) const;
    void Redo();
    void ReplaceSel(const char* text);
    intptr_t ReplaceTargetRE(intptr_t length, const char* text);
    intptr_t SearchInTarget(intptr_t length, const char* text);
    void SelectAll();
    void SetCodePage(int codePage);
    int GetCodePage() const;
    void SetEOLMode(int eolMode);
    void SetPasteConvertEndings(bool convert);
    void SetFoldFlags(int flags);
    // Stand-in for SCI_SETILEXER with Lexilla's Lua lexer: the component's
    // built-in lexer by number (SCLEX_LUA 15), checked with GetLexer.
    void SetLexer(int lexer);
    int GetLexer() const;
    void SetIndentationGuides(int indentView);
    void SetKeyWords(int keyWordSet, const char* keyWords);
    void SetMarginBackN(int margin, unsigned colour);
    void SetMarginMaskN(int margin, unsigned mask);
    void SetMarginSensitiveN(int margin, bool sensitive);
    void SetMarginTypeN(int margin, int marginType);
    void SetMarginWidthN(int margin, int pixelWidth);
    int GetMarginWidthN(int margin) const;
    void SetMouseDwellTime(int periodMilliseconds);
    void SetMultipleSelection(bool multipleSelection);
    void SetProperty(const char* key, const char* value);
    void SetSavePoint();
    void SetSearchFlags(int searchFlags);
    void SetSel(intptr_t anchor, intptr_t caret);
    void SetTabWidth(int tabWidth);
    void SetText(const char* text);
    void SetUseTabs(bool useTabs);
    void StyleClearAll();
    void StyleSetBack(int style, unsigned back);
    void StyleSetFont(int style, const char* fontName);
    void StyleSetFore(int style, unsigned fore);
    void StyleSetSize(int style, int sizePoints);
    void TargetFromSelection();
    void ToggleFold(intptr_t line);
    void Undo();
    void UsePopUp(int popUpMode);

    // String members: the delivered text exactly, with no terminator and no
    // lost last byte; a text holding a NUL comes back cut there. A negative
    // length throws std::invalid_argument. Empty with no editor.
    QByteArray GetCurLine() const;
    QByteArray GetSelText() const;
    // The first `length` bytes of the document; GetText(GetLength()) is the
    // whole document.
    QByteArray GetText(intptr_t length) const;
    QByteArray GetLine(intptr_t line) const;
    QByteArray AutoCGetCurrentText() const;
    QByteArray DescribeKeyWordSets() const;
    QByteArray DescribeProperty(const char* name) const;
    QByteArray DescriptionOfStyle(int style) const;
    QByteArray GetLexerLanguage() const;
    QByteArray GetProperty(const char* key) const;
    QByteArray GetPropertyExpanded(const char* key) const;
    QByteArray GetPunctuationChars() const;
    QByteArray GetTag(int tagNumber) const;
    QByteArray GetTargetText() const;
    QByteArray GetWhitespaceChars() const;
    QByteArray GetWordChars() const;
    QByteArray NameOfStyle(int style) const;
    QByteArray PropertyNames() const;
    // Asks the name's length first, so a long name never overruns a buffer.
    QByteArray StyleGetFont(int style) const;
    QByteArray TagsOfStyle(int style) const;

private:
    // Fetches a text whose length the component answers to (wParam, 0).
    QByteArray FetchString(unsigned message, uintptr_t wParam) const;
    void FetchDirectAccess();

    int m_bUseDirect = 1;
    void* m_DirectFn = nullptr;
    // Stays null: this core has no direct status function.
    void* m_DirectStatusFn = nullptr;
    void* m_DirectHandle = nullptr;
    QPointer<QsciScintillaBase> m_widget;
};
