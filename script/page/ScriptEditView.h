// The view of a script document: a tabbed sheet whose one page is the script
// page. It passes document updates and a handful of menu commands on to the
// page, answers the page's and the document's questions about the script,
// shows the editor's About box, keeps the sheet at 800 × 600 at least and has
// nothing to print.
#pragma once

#include "ScriptDocumentView.h"
#include "ScriptPageHost.h"
#include "SheetView.h"

#include <functional>

class CScriptEditDlg;
class CScriptEditDoc;

class CScriptEditView : public CUieSheetView, public CScriptPageHost, public CScriptDocumentView {
    Q_OBJECT
public:
    static constexpr int kAbout = 33029;
    static constexpr QSize kMinimumLayout{800, 600};
    // The menu commands the page carries out.
    static constexpr int kForwardedCommands[] = {3051, 33021, 33023, 33025, 33033, 33038};

    explicit CScriptEditView(CUieDocument& document, QWidget* parent = nullptr);
    ~CScriptEditView() override;

    CScriptEditDoc* GetScriptDoc() const override;
    CScriptEditDlg* Page() const { return m_page; }

    // The document's flag, or else the editor's changes since its save point.
    bool IsScriptModified() const override;
    QString GetDocTitle() const override;
    void SetDocTitle(const QString& title) override;
    void SetDocModifiedFlag(bool modified) override;
    // False when the document's text holds a character it cannot store; the
    // page has named it.
    bool CheckTextStorable() override;
    void LeaveOnline() override;
    void AppendMessageLine(unsigned id) override;
    bool CanClosePoll(std::function<void()> closeAgain) override;
    void ReleasePollHold() override;

    // Runs command `id` as the menu does: the view, then the document.
    void RouteCommand(int id) override;
    int GetConnectionKNo() const override { return CUieSheetView::GetConnectionKNo(); }

    void OnUpdate(CUieView* sender, long hint, QObject* object) override;
    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(int id, CUieCmdUI& ui) override;

    // The About box's text: what the script language and the editor are
    // built on, with the notices of what is linked.
    static QString AboutText();

private:
    void ShowAbout();

    CScriptEditDlg* m_page = nullptr;
};
