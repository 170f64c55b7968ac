// The variable list of the initial-variable and monitor dialogs: a grid of
// numbered rows (No., Type, Addr, Data, Comment) edited in place. A type
// column edits through a drop-down of the type prefixes, the other columns
// through a line editor over the cell; an editor commits when it loses the
// focus, and the dialog's commit handler decides what the row becomes. The
// list also guards its dialog's keys: Enter ends an edit and never presses a
// default button, Esc never closes the dialog, Delete empties rows, F2 or
// Enter starts an edit and the Menu key or Shift+F10 opens the context menu.
#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <functional>
#include <vector>

class QDialog;

class CScriptVarList : public QTableWidget {
    Q_OBJECT
public:
    enum EColumn { kColNumber = 0, kColType, kColAddress, kColData, kColComment, kColumnCount };
    // The comment column takes the list's width less the four others' room.
    static constexpr int kCommentWidthMargin = 296;
    // The comment editor offers this many characters at most.
    static constexpr int kCommentMaxChars = 90;

    enum class EEditor { None, TypeList, Line, Comment };

    // What an editor hands to the dialog when it commits: the text (the
    // chosen prefix for the type list) and, for the type list, the chosen
    // index (-1 when nothing is chosen).
    struct SCommit {
        int row = -1;
        int column = -1;
        QString text;
        int typeIndex = -1;
    };
    using CommitHandler = std::function<void(const SCommit&)>;

    explicit CScriptVarList(QWidget* parent = nullptr);
    ~CScriptVarList() override;

    // The columns with their captions (Chinese or English by the language;
    // `addressCaption` names column 2 in both), widths and alignment, and
    // `rowCount` rows numbered from 1 with the other cells empty.
    void SetUp(int rowCount, const QString& englishAddressCaption, const QString& chineseAddressCaption);

    // The editor of a column (none by default) and the type list's items.
    void SetColumnEditor(int column, EEditor kind);
    void SetTypeItems(const QStringList& prefixes);
    // The comment field's size in code page 936 bytes, terminating zero included.
    void SetCommentFieldBytes(int bytes);
    void SetCommitHandler(CommitHandler handler);

    QString CellText(int row, int column) const;
    void SetCellText(int row, int column, const QString& text);
    // Empties columns 1 to 4 of `row`.
    void ClearRowCells(int row);

    // Starts the in-place edit of a cell as a double-click does; a column
    // without an editor emits cellActionRequested instead.
    void StartEdit(int row, int column);
    // Opens the line editor of a cell again, after the one that just
    // committed has closed, holding `text` selected: a text the dialog
    // refused stays to be corrected.
    void EditAgain(int row, int column, const QString& text);
    // The editor open now, or null.
    QWidget* ActiveEditor() const;

    // The selected rows in list order.
    std::vector<int> SelectedRows() const;

    // Makes `dialog` take its keys from the list's rules: Enter moves the
    // focus to the list and presses no button, Esc is swallowed.
    void GuardDialogKeys(QDialog& dialog);

    // Whether `text` fits a comment field of `fieldBytes` bytes (with its
    // zero) and the editor's character limit, every character storable in
    // code page 936.
    static bool CommentFits(const QString& text, int fieldBytes);

signals:
    // Double-click, Enter or F2 on a cell of a column without an editor.
    void cellActionRequested(int row, int column);
    // A right click, the Menu key or Shift+F10, at `globalPos`; the selected
    // rows are those of SelectedRows().
    void contextMenuRequested(QPoint globalPos);
    // Delete on the list: the dialog empties SelectedRows().
    void deleteRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CEditorDelegate;
    friend class CEditorDelegate;

    void FitCommentColumn();
    void OpenContextMenuAtCurrent();

    CEditorDelegate* m_delegate = nullptr;
    std::vector<EEditor> m_editors;
    QStringList m_typeItems;
    int m_commentFieldBytes = 0;
    CommitHandler m_commit;
    QDialog* m_guarded = nullptr;
};
