// The Lua editor of the script page. It owns one editing component through
// CScintillaCtrl, made in place of the page's placeholder, set up for Lua
// (keywords, colours, folding, line numbers, completion after "SRV_", "TIM_",
// "AXIS_" and "math.", automatic indentation), and carries the find and
// replace engine. The editor's text is UTF-8; the document keeps code page
// 936 and converts at its own edges.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class CScintillaCtrl;
class CScintillaFindReplaceDlg;
class QObject;
struct SScriptApiList;

class CEditEx {
public:
    // The page's placeholder for the editor.
    static constexpr int kEditorControlId = 3049;
    // The box shown when the Lua lexer is missing.
    static const char* const kLexerMissingText;

    // Checks that the Lua lexer is there; without it shows the lexer box and
    // every later operation leaves the missing editor alone.
    CEditEx();
    virtual ~CEditEx();
    CEditEx(const CEditEx&) = delete;
    CEditEx& operator=(const CEditEx&) = delete;

    // Makes the editor in place of `page`'s control `controlId`, in UTF-8.
    // Without the lexer shows the lexer box again and makes nothing. False
    // when no editor exists afterwards.
    bool CreateInDialog(int controlId, QWidget* page);
    // Builds the completion lists from `apis` and configures lexer, keywords,
    // styles, margins, folding and completion.
    void SetupLuaEditor(const SScriptApiList& apis);

    // Text access, UTF-8. With reset also empties the undo history, sets the
    // save point and puts the caret at 0.
    void SetText(const QByteArray& utf8, bool reset);
    QByteArray GetText() const;
    QByteArray GetCurLine() const;
    void ReplaceSel(const QByteArray& utf8);
    void SetSel(intptr_t anchor, intptr_t caret);
    intptr_t GetLineEndPosition(intptr_t line) const;
    bool IsModified() const;
    void SetSavePoint();
    // Runs `handler` after every change of the text, typed or set.
    void SetTextChangedHandler(std::function<void()> handler);
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();

    // Opens the find dialog (findOnly) or the replace dialog, closing one
    // that is open. The editor itself receives the dialog's requests.
    void OpenFindReplace(bool findOnly);
    // A request of the find dialog by its FR_* flags; the first set flag of
    // DIALOGTERM, FINDNEXT, REPLACE, REPLACEALL decides.
    void OnFindReplaceMessage(unsigned flags);

    // Operations the page does not call.
    void Clear();
    void GotoLine(intptr_t line);
    void DefineMarker(int marker, int symbol, unsigned fore, unsigned back);
    // Size only when above 0, font only when given.
    void SetStyle(int style, unsigned fore, unsigned back, int size = 0, const char* font = nullptr);
    void UpdateLineNumberWidth();
    void ToggleFoldAt(intptr_t position);
    int CaretLineIndent() const;
    static QByteArray Blanks(int count);
    static bool HasNonIdentifierChar(const QByteArray& text);

    CScintillaCtrl* GetCtrl() const { return m_ctrl.get(); }
    // The editor widget for focus and Tab order; null without an editor.
    QWidget* Widget() const;
    bool IsLexerReady() const { return m_lexerReady; }
    int LineNumberWidth() const { return m_lineNumberWidth; }

    // Tests only: makes the lexer check fail for editors constructed while set.
    static void ForceLexerFailure(bool fail);

    // The find and replace engine.
    virtual void FindNextFromDialog(const QString& text, bool down, bool matchCase, bool wholeWord,
                                    bool regExp);
    virtual void ReportNotFound();
    virtual bool FindWithWaitCursor(const QString& text, bool down, bool matchCase, bool wholeWord);
    virtual bool FindOnce(const QString& text, bool down, bool matchCase, bool wholeWord);
    virtual void ReplaceCurrentMatch(const QString& text, bool down, bool matchCase, bool wholeWord,
                                     bool regExp, const QString& replacement);
    virtual void ReplaceAllMatches(const QString& text, const QString& replacement, bool matchCase,
                                   bool wholeWord, bool regExp);
    virtual bool SelectionMatchesFind(const QString& text, bool matchCase, bool wholeWord);
    virtual bool SearchAndSelect(int searchFlags, intptr_t from, intptr_t to, const QByteArray& text);
    virtual void PlaceFindDialog();
    virtual CScintillaFindReplaceDlg* MakeFindDialog();

private:
    void OnCharAdded(int ch);
    void OnUpdateUi();
    void OnModified(int position, int modificationType, const char* text, int length);
    void OnMarginClick(int position, int margin);
    void ConnectNotifications();
    void ShowLexerMissing() const;
    // Find next and show the match, or report that there is none.
    void FindAndShow(const QString& text, bool down, bool matchCase, bool wholeWord);

    bool m_lexerReady = true;
    QPointer<QWidget> m_page;
    QPointer<CScintillaFindReplaceDlg> m_dialog;
    int m_firstSearch = 1;
    int m_wrapped = 0;
    intptr_t m_searchStart = 0;
    int m_lineNumberWidth = 0;
    QByteArray m_apiKeywords;
    QByteArray m_srvList;
    QByteArray m_timList;
    QByteArray m_axisList;
    QByteArray m_mathList;
    std::unique_ptr<CScintillaCtrl> m_ctrl;
    // Owned by the editor widget.
    class CNewLineKeyWatch* m_newLineKey = nullptr;
};
