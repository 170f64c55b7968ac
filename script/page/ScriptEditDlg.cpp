/*
 * Runs the script page: it creates the page's parts, ties the controls to command ids and keeps
 * editor and document in step. Buttons, keys and the context menu post an id, and OnCmdMsg carries
 * it out later from the event loop. Text flows from the document into the editor on a load, and
 * back through the text-changed handler on each edit. A timer compares the modified state with the
 * title and drives the online poll. The parts hold references to the page and to each other, so
 * their order of creation matters.
 */
#include "ScriptEditDlg.h"

#include "CheckedFormat.h"
#include "ConfigFiles.h"
#include "Cp936Codec.h"
#include "FixedPitchFont.h"
#include "LanguagePack.h"
#include "ResultLineRewrite.h"
#include "ScintillaCtrl.h"
#include "ScriptApiTree.h"
#include "ScriptCompileCommand.h"
#include "ScriptEditDoc.h"
#include "ScriptExportCommand.h"
#include "ScriptOnlinePoll.h"
#include "ScriptPageBitmaps.h"
#include "ScriptPageHost.h"
#include "ScriptPageKeys.h"
#include "ScriptPageMenu.h"
#include "ScriptPageOutput.h"
#include "ScriptPageTips.h"
#include "ScriptTextCodec.h"
#include "ScriptTransferCommands.h"
#include "ScriptVarWindows.h"
#include "SheetView.h"
#include "StatementTemplates.h"
#include "TitleMarker.h"
#include "ui_D554.h"

#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <Qsci/qsciscintillabase.h>

namespace {

// The buttons and the bitmaps they show (3005 its offline one).
const std::pair<int, int> kButtonBitmaps[] = {{3005, 561},  {3053, 560}, {3056, 562}, {3051, 563},
                                              {3052, 564},  {3071, 573}, {3092, 596}, {3105, 598},
                                              {33015, 595}, {3072, 566}, {3074, 565}, {3073, 568}};

// Commands the page carries out itself; every other page command waits for
// the feature that connects it.
bool IsOwnCommand(int id) {
    switch (id) {
    case CScriptEditDlg::kClearOutput:
    case CScriptEditDlg::kSelectAll:
    case CScriptEditDlg::kEditCopy:
    case CScriptEditDlg::kEditCut:
    case CScriptEditDlg::kEditFind:
    case CScriptEditDlg::kEditPaste:
    case CScriptEditDlg::kEditReplace:
    case CScriptEditDlg::kEditUndo:
    case CScriptEditDlg::kEditRedo:
    case kInsertLineComment:
    case kInsertBlockComment:
        return true;
    default:
        // An id that has a statement template is carried out here as well; an empty text means
        // that there is none.
        return !StatementTemplateText(id, 0).isEmpty();
    }
}

// Command 3105 opens the initial variables as 33038 does.
constexpr int kInitVarButton = 3105;
constexpr int kInitVarCommand = CScriptEditDlg::kInitVariables;

QFont OutputFont() {
    QFont font(FixedPitchFamily(QStringLiteral("Courier New")));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(18);
    return font;
}
} // namespace

CScriptEditDlg::CScriptEditDlg(CScriptPageHost& view, QWidget* parent)
    : CUieScalablePage(kTemplateId, 0, parent), m_view(view), m_ui(std::make_unique<Ui::D554>()) {
    // The controls must exist before OnInitDialog, which reaches for them at once.
    SetupTemplate(*m_ui);
    OnInitDialog();
}

// The parts go before the members they report to: the poll joins a poll
// still under way as it goes.
CScriptEditDlg::~CScriptEditDlg() {
    // The timer is a child of the page and is deleted after the members, so it is stopped before
    // the parts its tick uses go.
    if (m_tick)
        m_tick->stop();
}

void CScriptEditDlg::OnInitDialog() {
    // The scan cycle controls are shown for the value 1 only; any other number hides them.
    const bool scanCycleShown = ReadMainIniInt("Debug", "ScanCycle", 0) == 1;
    m_ui->c3062->setVisible(scanCycleShown);
    m_ui->c3093->setVisible(scanCycleShown);

    // The menu gets functions instead of fixed states, because no command is connected yet at this
    // point.
    m_contextMenu = BuildScriptContextMenu(
        this, [this](int id) { return IsCommandEnabled(id); }, [this](int id) { PostCommand(id); });

    // Must be set before CreateParts, which hands the document to the parts and reads the options
    // from its record.
    m_document = m_view.GetScriptDoc();
    CreateParts(scanCycleShown);

    std::vector<QWidget*> buttons;
    for (const auto& [id, bitmap] : kButtonBitmaps)
        if (QToolButton* button = Button(id)) {
            buttons.push_back(button);
            button->setIcon(QIcon(ScriptPageBitmap(bitmap)));
            // The id is captured as a copy of its own, because C++17 lambdas cannot capture a
            // structured binding directly.
            connect(button, &QToolButton::clicked, this, [this, id = id] { PostCommand(id); });
        }
    connect(m_ui->c3064, &QPushButton::clicked, this, [this] { PostCommand(kClearOutput); });

    m_apiTree = std::make_unique<CScriptApiTree>(*m_ui->c3060);
    // The tree keeps pointers into the document's list, so the document has to outlive the tree's
    // items.
    if (m_document)
        m_apiTree->Fill(m_document->ApiList());
    connect(m_ui->c3060, &QTreeWidget::itemActivated, this, [this] { InsertApi(); });
    m_tips = std::make_unique<CScriptPageTips>(
        *m_ui->c3060, buttons, [this](const QTreeWidgetItem* item) { return m_apiTree->EntryOf(item); },
        [this] { return IsOnline(); });

    m_poll->ResetStatusLamps();
    m_output = std::make_unique<CScriptPageOutput>(*m_ui->c3057);
    m_ui->c3057->setFont(OutputFont());

    // Saving goes to the view as a routed command, not through PostCommand, since this page's
    // OnCmdMsg has no case for it.
    m_keys = new CScriptPageKeys(
        {[this](int id) { PostCommand(id); }, [this] { m_view.RouteCommand(CScriptEditDoc::kFileSave); },
         [this](QPoint at) { ShowContextMenu(at); }, [this](bool forward) { CycleFocus(forward); }},
        this);
    // The editor does not exist yet, so this loop misses it; it and its viewport are added once it
    // has been created.
    for (QWidget* widget : findChildren<QWidget*>())
        m_keys->Watch(widget);

    if (m_editor.CreateInDialog(CEditEx::kEditorControlId, this)) {
        if (m_document)
            m_editor.SetupLuaEditor(m_document->ApiList());
        QWidget* editor = m_editor.Widget();
        m_keys->Watch(editor);
        if (auto* base = qobject_cast<QAbstractScrollArea*>(editor))
            m_keys->WatchEditorViewport(base->viewport());
        // Loaded before the handler is set, so that this first load is not written back into the
        // document.
        LoadEditorFromDocument();
        // The document owns the text: every change of the editor reaches it.
        m_editor.SetTextChangedHandler([this] {
            if (m_document)
                m_document->SetText(QString::fromUtf8(m_editor.GetText()));
        });
    }
    // The flag keeps the page's own title changes out. For a rename while modified, the last seen
    // state goes from true to false, the next tick finds true against false and puts the marker on
    // the new name.
    if (m_document)
        connect(m_document, &CUieDocument::titleChanged, this, [this] {
            // A new file name carries no marker: the next tick sets it anew.
            if (!m_settingTitle)
                m_lastModifiedSeen = false;
        });
    SetDocModified(false);
    ConnectDriveCommands();

    m_tick = new QTimer(this);
    m_tick->setObjectName(QStringLiteral("scriptTick"));
    m_tick->setInterval(kTickMs);
    connect(m_tick, &QTimer::timeout, this, &CScriptEditDlg::OnTick);
    // Started last, when the poll and the other parts that a tick relies on are in place.
    m_tick->start();
}

// Each part must exist before another takes a reference to it: the compile before the export and
// the transfers, the drive commands before the transfers, the poll before the variable windows.
// Another order would dereference an empty pointer.
void CScriptEditDlg::CreateParts(bool scanCycleShown) {
    m_poll = std::make_unique<CScriptOnlinePoll>(
        *this, SScriptPollControls{Button(kOnline), *m_ui->c3065, *m_ui->c3066, *m_ui->c3067, *m_ui->c3093},
        scanCycleShown, *this);
    m_compile = std::make_unique<CScriptCompileCommand>(*this);
    m_export = std::make_unique<CScriptExportCommand>(*this, *m_compile);
    m_driveCommands = std::make_unique<CScriptDriveCommands>(*this);
    m_transfers = std::make_unique<CScriptTransferCommands>(*this, *m_driveCommands, *m_compile);
    // Opening the page takes all options from the record, while a page refresh takes only the
    // first two and so leaves the others as the person last set them.
    if (m_document)
        m_transfers->ReadOptions(m_document->Record(), kScriptOptionCount);
    m_varWindows = std::make_unique<CScriptVarWindows>(*this, m_document, m_editor, *m_poll);
}

void CScriptEditDlg::showEvent(QShowEvent* event) {
    CUieScalablePage::showEvent(event);
    UpdateButtonStates();
}

// Null when the page has no control of that id or when the control is not a tool button.
QToolButton* CScriptEditDlg::Button(int id) const {
    return qobject_cast<QToolButton*>(scalable::FindControl(this, id));
}

// The editor takes up extra width and height, the tree grows in height only and the output pane in
// width only. The other controls keep their size and follow their edge.
void CScriptEditDlg::RepositionControls() {
    MoveControl(CEditEx::kEditorControlId, scalable::kStretchRight | scalable::kStretchBottom);
    MoveControl(3060, scalable::kFollowRight | scalable::kStretchBottom);
    MoveControl(3057, scalable::kStretchRight | scalable::kFollowBottom);
    for (int id : {3064, 3058})
        MoveControl(id, scalable::kFollowBottom);
    for (int id : {3061, 3063, 3069, 3070, 3065, 3066, 3067, 3062, 3093})
        MoveControl(id, scalable::kFollowRight | scalable::kFollowBottom);
}

// An empty handler disconnects the command. The buttons are updated either way, because their
// enabled state follows the map.
void CScriptEditDlg::ConnectCommand(int id, std::function<void()> handler) {
    if (handler)
        m_connected[id] = std::move(handler);
    else
        m_connected.erase(id);
    UpdateButtonStates();
}

// The handlers reach the parts through this page when they run, so the parts must stay in place as
// long as the page takes commands.
void CScriptEditDlg::ConnectDriveCommands() {
    ConnectCommand(kCompile, [this] { m_compile->Run(); });
    ConnectCommand(kExport, [this] { m_export->Run(); });
    for (int id : {kStart, kStop, kRunCommand2, kRunCommand3})
        ConnectCommand(id, [this, id] { m_driveCommands->RunCommand(id); });
    ConnectCommand(kOnline, [this] { m_poll->ToggleOnline(); });
    ConnectCommand(kDownload, [this] { m_transfers->Download(); });
    ConnectCommand(kUpload, [this] { m_transfers->Upload(); });
    ConnectCommand(kErase, [this] { m_driveCommands->Erase(); });
    ConnectCommand(kSetPassword, [this] { m_driveCommands->SetPassword(); });
    ConnectCommand(kClearVariables, [this] { m_driveCommands->ClearVariables(); });
    ConnectCommand(kMonitorCommand, [this] { m_varWindows->OpenMonitor(); });
    ConnectCommand(kInitVariables, [this] { m_varWindows->OpenInitVariables(); });
}

bool CScriptEditDlg::IsCommandConnected(int id) const {
    return m_connected.count(id) != 0;
}

// The initial variables button has no handler of its own and is enabled by the command it stands
// for.
bool CScriptEditDlg::IsCommandEnabled(int id) const {
    if (id == kInitVarButton)
        id = kInitVarCommand;
    return IsOwnCommand(id) || IsCommandConnected(id);
}

void CScriptEditDlg::UpdateButtonStates() {
    for (const auto& [id, bitmap] : kButtonBitmaps)
        if (QToolButton* button = Button(id))
            button->setEnabled(IsCommandEnabled(id));
}

// Queued, so the command starts only after the click, key or menu event that caused it has been
// handled; a command may open dialogs or wait on the drive. With the page as context, a queued
// command is dropped when the page is destroyed first.
void CScriptEditDlg::PostCommand(int id) {
    QMetaObject::invokeMethod(
        this, [this, id] { OnCmdMsg(id); }, Qt::QueuedConnection);
}

bool CScriptEditDlg::OnUpdateCmdUI(int id, CUieCmdUI& ui) {
    // False tells the caller that the page does not know the id. The initial variables button is
    // known even while its command is unconnected, and is then shown disabled.
    if (!IsOwnCommand(id) && !IsCommandConnected(id) && id != kInitVarButton)
        return false;
    ui.Enable(IsCommandEnabled(id));
    return true;
}

bool CScriptEditDlg::OnCmdMsg(int id) {
    if (id == CUieSheetView::kPageRefresh) {
        OnPageRefresh();
        return true;
    }
    if (id == kInitVarButton) {
        PostCommand(kInitVarCommand);
        return true;
    }
    // Connected handlers come before the templates and the editor commands, so connecting an id
    // overrides what the page would do with it.
    if (const auto it = m_connected.find(id); it != m_connected.end()) {
        // A copy is run, because the handler may change the map or the page may go while it waits,
        // and either would destroy the stored function during its own call. Nothing of the page is
        // touched afterwards.
        auto handler = it->second;
        handler();
        return true;
    }
    if (!StatementTemplateText(id, 0).isEmpty()) {
        InsertTemplate(id);
        return true;
    }
    // The cases that break give the focus back to the editor below; clearing the output and
    // opening find or replace return at once and leave the focus alone.
    switch (id) {
    case kClearOutput:
        m_output->Clear();
        return true;
    case kSelectAll:
        m_editor.SelectAll();
        break;
    case kEditCopy:
        m_editor.Copy();
        break;
    case kEditCut:
        m_editor.Cut();
        break;
    case kEditPaste:
        m_editor.Paste();
        break;
    case kEditUndo:
        m_editor.Undo();
        break;
    case kEditRedo:
        m_editor.Redo();
        break;
    case kEditFind:
        m_editor.OpenFindReplace(true);
        return true;
    case kEditReplace:
        m_editor.OpenFindReplace(false);
        return true;
    default:
        return false;
    }
    if (QWidget* editor = m_editor.Widget())
        editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void CScriptEditDlg::LoadEditorFromDocument() {
    if (!m_document)
        return;
    QString text;
    // The document holds only texts that decode: a file that does not was
    // refused when it was read.
    if (!platform::DecodeCp936(m_document->Record().text, text))
        text = platform::DecodeCp936Lenient(m_document->Record().text);
    m_editor.SetText(text.toUtf8(), true);
}

// Reached through the page refresh command. It brings the editor, options, modified state and
// tables in line with the document, and the text has to come first.
void CScriptEditDlg::OnPageRefresh() {
    LoadEditorFromDocument();
    // The end flag and flash as the document holds them now.
    if (m_document)
        m_transfers->ReadOptions(m_document->Record(), 2);
    // Comes after the load, so that any change mark left by setting the text is cleared as well.
    SetDocModified(false);
    // The document may hold another file's tables now.
    m_varWindows->ShowDocumentTables();
    // Starting a running timer restarts its interval, so the next tick comes a full interval after
    // the refresh.
    if (m_tick)
        m_tick->start();
}

void CScriptEditDlg::OnTick() {
    const bool modified = m_view.IsScriptModified();
    // The title is touched only when the state changes, not on each tick.
    if (modified != m_lastModifiedSeen) {
        m_lastModifiedSeen = modified;
        const QString title = m_view.GetDocTitle();
        // Without this flag the title change made here would reset m_lastModifiedSeen to false. In
        // a modified document each later tick would then see a difference and set the title again.
        m_settingTitle = true;
        m_view.SetDocTitle(modified ? platform::WithTitleMarker(title) : platform::WithoutTitleMarker(title));
        m_settingTitle = false;
    }
    m_poll->OnTick();
}

void CScriptEditDlg::SetDocModified(bool modified) {
    if (m_document)
        m_document->SetModifiedFlag(modified);
    // A script counts as modified by the document's flag or by the editor's changes since its save
    // point, so clearing has to reset both. Setting the flag leaves the save point where it is.
    if (!modified)
        MarkEditorSaved();
}

void CScriptEditDlg::MarkEditorSaved() {
    m_editor.SetSavePoint();
}

bool CScriptEditDlg::IsEditorModified() const {
    return m_editor.IsModified();
}

bool CScriptEditDlg::CheckTextStorable() {
    // Without a document the answer is no, so a caller that needs the text stops here.
    if (!m_document)
        return false;
    const std::optional<SScriptTextPosition> where = m_document->UnstorableAt();
    if (!where)
        return true;
    AppendResultLine(platform::checkedFormat(
        platform::resString(kNotStorableId),
        {platform::FormatArg::integer(where->line), platform::FormatArg::integer(where->column)}));
    SelectEditorLine(where->line - 1);
    return false;
}

void CScriptEditDlg::AppendMessageLine(unsigned id) {
    m_output->AppendLine(platform::resString(id));
}

void CScriptEditDlg::AppendResultLine(const QString& text) {
    // The editor's line count goes into the rewriting; without an editor control it is 0.
    const int lines = m_editor.GetCtrl() ? static_cast<int>(m_editor.GetCtrl()->GetLineCount()) : 0;
    const SRewrittenLine rewritten = RewriteResultLine(text, lines);
    // A negative line means that there is nothing to select; the text is appended in either case.
    if (rewritten.line >= 0)
        SelectEditorLine(rewritten.line);
    m_output->AppendLine(rewritten.text);
}

void CScriptEditDlg::AppendDriveText(const QByteArray& cp936) {
    m_output->AppendRaw(platform::DecodeCp936Lenient(cp936));
}

// The line counts from 0. One outside the text is ignored, so with 10 lines only 0 to 9 select
// anything, and callers need not check the number first.
void CScriptEditDlg::SelectEditorLine(int line) {
    CScintillaCtrl* ctrl = m_editor.GetCtrl();
    if (!ctrl || line < 0 || line >= ctrl->GetLineCount())
        return;
    const intptr_t start = ctrl->Send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<uintptr_t>(line));
    m_editor.SetSel(start, m_editor.GetLineEndPosition(line));
}

void CScriptEditDlg::InsertTemplate(int id) {
    // The leading blanks are counted before ReplaceSel changes the current line.
    const int indent = LeadingBlankCount(m_editor.GetCurLine());
    m_editor.ReplaceSel(StatementTemplateText(id, indent).toUtf8());
    if (QWidget* editor = m_editor.Widget())
        editor->setFocus(Qt::OtherFocusReason);
}

void CScriptEditDlg::InsertApi() {
    // The root, a group or no current item gives null, so activating one of those inserts nothing.
    const SScriptApiEntry* entry = m_apiTree->EntryOf(m_ui->c3060->currentItem());
    if (!entry)
        return;
    m_editor.ReplaceSel(entry->callText.toUtf8());
    if (QWidget* editor = m_editor.Widget())
        editor->setFocus(Qt::OtherFocusReason);
}

void CScriptEditDlg::ShowContextMenu(QPoint globalPos) {
    m_contextMenu->exec(globalPos);
}

void CScriptEditDlg::CycleFocus(bool forward) {
    // The editor, the tree, the output pane, then the first button that takes
    // the focus.
    std::vector<QWidget*> stops;
    if (QWidget* editor = m_editor.Widget())
        stops.push_back(editor);
    stops.push_back(m_ui->c3060);
    stops.push_back(m_ui->c3057);
    // Only the first enabled button becomes a stop; with none enabled the output pane is the last
    // one.
    for (const auto& [id, bitmap] : kButtonBitmaps)
        if (QToolButton* button = Button(id); button && button->isEnabled()) {
            stops.push_back(button);
            break;
        }
    QWidget* focus = focusWidget();
    // When the focus is on none of the stops it counts as being on the editor, so forward leads to
    // the tree.
    std::size_t at = 0;
    // A stop also matches when the focus is on a widget inside it, such as a viewport. Any focused
    // tool button counts as the last stop, even if it is not the button in the list.
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (focus == stops[i] || (focus && stops[i]->isAncestorOf(focus)) ||
            (i + 1 == stops.size() && qobject_cast<QToolButton*>(focus)))
            at = i;
    // With four stops, forward from 3 gives 4 % 4 = 0 and back from 0 gives 3 % 4 = 3. Adding the
    // size before subtracting keeps the unsigned index from wrapping below zero.
    const std::size_t next = forward ? (at + 1) % stops.size() : (at + stops.size() - 1) % stops.size();
    stops[next]->setFocus(Qt::OtherFocusReason);
}

int CScriptEditDlg::ScriptStation() const {
    // For example, a connection number of 0x0103 gives station 3.
    return m_view.GetConnectionKNo() & 0xFF;
}

bool CScriptEditDlg::EnsureScriptMode(int station) {
    return m_driveCommands->EnsureScriptMode(station);
}

bool CScriptEditDlg::IsOnline() const {
    return m_poll->IsOnline();
}

void CScriptEditDlg::SetOnline(bool online) {
    m_poll->SetOnline(online);
}

SScriptRecord* CScriptEditDlg::MonitorRecord() {
    // Points into the document's own record, so what the dialogs edit changes the document
    // directly; null without a document.
    return m_document ? &m_document->Record() : nullptr;
}

bool CScriptEditDlg::IsMonitorOpen() const {
    return m_varWindows->IsMonitorOpen();
}

bool CScriptEditDlg::IsMonitorWatching() const {
    return m_varWindows->IsMonitorWatching();
}

void CScriptEditDlg::SetMonitorWatching(bool watching) {
    m_varWindows->SetMonitorWatching(watching);
}

void CScriptEditDlg::SetMonitorClosed() {
    m_varWindows->SetMonitorClosed();
}

void CScriptEditDlg::SetInitVarOpen(bool open) {
    m_varWindows->SetInitVarOpen(open);
}

QString CScriptEditDlg::DocTitle() const {
    return m_view.GetDocTitle();
}

void CScriptEditDlg::SetEditorText(const QString& text) {
    // Passes false where loading from the document passes true, since this replacement has to
    // remain an edit that can be undone.
    m_editor.SetText(text.toUtf8(), false);
}

bool CScriptEditDlg::IsTransferBusy() const {
    return m_transfers->IsBusy();
}
