/*
 * Runs a table whose edits come out as a commit record instead of being written to the model.
 * Edits start in StartEdit, from a double-click, a key or EditAgain; the delegate builds the
 * editor set for the column, fills it from the cell and on commit calls the dialog's handler,
 * which must use SetCellText if the cell is to change. The delegate reads the column kinds, type
 * items and comment size from the list when an editor opens, so these have to be set before the
 * first edit.
 */
#include "ScriptVarList.h"

#include "Cp936Codec.h"
#include "LanguagePack.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QValidator>

#include <algorithm>

namespace {

// These add up to 275 pixels, 21 less than kCommentWidthMargin, so the five columns together stay
// narrower than the list.
constexpr int kFixedWidths[] = {40, 45, 90, 100};

// Refuses any comment text the field could not hold. A replacement
// character stands for bytes of a damaged file the user has not fixed yet:
// such a text may be edited on, but never stored as it stands.
class CCommentValidator : public QValidator {
public:
    CCommentValidator(int fieldBytes, QObject* parent) : QValidator(parent), m_fieldBytes(fieldBytes) {}

    State validate(QString& input, int&) const override {
        if (input.size() > CScriptVarList::kCommentMaxChars)
            return Invalid;
        // The size is checked without the replacement characters, so a damaged text can still be
        // edited: two letters and one such character leave 2 of 3 characters, which gives
        // Intermediate instead of Invalid.
        QString storable = input;
        storable.remove(QChar::ReplacementCharacter);
        if (!CScriptVarList::CommentFits(storable, m_fieldBytes))
            return Invalid;
        return storable.size() == input.size() ? Acceptable : Intermediate;
    }

private:
    int m_fieldBytes;
};

} // namespace

class CScriptVarList::CEditorDelegate : public QStyledItemDelegate {
public:
    explicit CEditorDelegate(CScriptVarList& list) : QStyledItemDelegate(&list), m_list(list) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        QWidget* editor = nullptr;
        switch (m_list.m_editors.at(index.column())) {
        case EEditor::None:
            return nullptr;
        case EEditor::TypeList: {
            auto* combo = new QComboBox(parent);
            combo->addItems(m_list.m_typeItems);
            editor = combo;
            break;
        }
        case EEditor::Line:
            editor = new QLineEdit(parent);
            break;
        case EEditor::Comment: {
            auto* line = new QLineEdit(parent);
            line->setMaxLength(kCommentMaxChars);
            // The size is copied into the validator, so a later SetCommentFieldBytes reaches the
            // next editor, not this one. At the initial size of 0 even an empty text is refused.
            line->setValidator(new CCommentValidator(m_list.m_commentFieldBytes, line));
            editor = line;
            break;
        }
        }
        m_active = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = m_list.CellText(index.row(), index.column());
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A cell text that is not among the items, such as that of an empty row, gives index
            // -1, so the list opens with nothing chosen.
            combo->setCurrentIndex(m_list.m_typeItems.indexOf(text));
            // Drops down once the editor stands over its cell.
            QTimer::singleShot(0, combo, [combo] {
                if (combo->isVisible())
                    combo->showPopup();
            });
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(text);
            line->selectAll();
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        // The dialog's rules decide what the row and its cells become.
        SCommit commit;
        commit.row = index.row();
        commit.column = index.column();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            commit.typeIndex = combo->currentIndex();
            commit.text = commit.typeIndex >= 0 ? combo->currentText() : QString();
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            commit.text = line->text();
        }
        // Without a handler the edit is dropped and the cell keeps its old text.
        if (m_list.m_commit)
            m_list.m_commit(commit);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // The base class deletes the editor later, not at once, so the pointer must be cleared
        // here or Active() would still return a closed editor. The comparison keeps a newer editor
        // that has opened in the meantime.
        if (m_active == editor)
            m_active = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    QWidget* Active() const { return m_active; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Esc neither cancels the edit nor reaches the dialog.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    CScriptVarList& m_list;
    mutable QPointer<QWidget> m_active;
};

// The delegate is created while the list is still being built, which works because it just stores
// the reference. As a child of the list it is deleted with it.
CScriptVarList::CScriptVarList(QWidget* parent)
    : QTableWidget(parent), m_delegate(new CEditorDelegate(*this)), m_editors(kColumnCount, EEditor::None) {
    setItemDelegate(m_delegate);
    setColumnCount(kColumnCount);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Qt's own triggers are off so that clicks and keys pass through StartEdit, where columns
    // without an editor are sorted out.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    setWordWrap(false);
    connect(this, &QTableWidget::cellDoubleClicked, this, &CScriptVarList::StartEdit);
}

CScriptVarList::~CScriptVarList() = default;

void CScriptVarList::SetUp(int rowCount, const QString& englishAddressCaption,
                           const QString& chineseAddressCaption) {
    const bool chinese = platform::isChineseLanguage();
    const QString captions[kColumnCount] = {
        platform::langText("No.", "序号"), platform::langText("Type", "类型"),
        chinese ? chineseAddressCaption : englishAddressCaption, platform::langText("Data", "数值"),
        platform::langText("Comment", "备注")};
    for (int column = 0; column < kColumnCount; ++column) {
        auto* header = new QTableWidgetItem(captions[column]);
        header->setTextAlignment(column == kColComment ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        setHorizontalHeaderItem(column, header);
        // kFixedWidths has no entry for the comment column; its width comes from FitCommentColumn.
        if (column < kColComment)
            setColumnWidth(column, kFixedWidths[column]);
    }
    setRowCount(rowCount);
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < kColumnCount; ++column)
            SetCellText(row, column, QString());
        SetCellText(row, kColNumber, QString::number(row + 1));
    }
    FitCommentColumn();
}

void CScriptVarList::SetColumnEditor(int column, EEditor kind) {
    m_editors.at(column) = kind;
    // Writing each text back renews the cell's editable flag, so the editors may be set before or
    // after SetUp.
    for (int row = 0; row < rowCount(); ++row)
        SetCellText(row, column, CellText(row, column));
}

void CScriptVarList::SetTypeItems(const QStringList& prefixes) {
    m_typeItems = prefixes;
}

void CScriptVarList::SetCommentFieldBytes(int bytes) {
    m_commentFieldBytes = bytes;
}

void CScriptVarList::SetCommitHandler(CommitHandler handler) {
    m_commit = std::move(handler);
}

QString CScriptVarList::CellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void CScriptVarList::SetCellText(int row, int column, const QString& text) {
    QTableWidgetItem* cell = item(row, column);
    // Cells are created on first use, and setItem hands them to the table, which deletes them.
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setTextAlignment(column == kColComment ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        setItem(row, column, cell);
    }
    // The flags are rebuilt on each write from the column's current editor; without the editable
    // flag edit() would refuse the cell.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editors.at(column) != EEditor::None)
        flags |= Qt::ItemIsEditable;
    cell->setFlags(flags);
    cell->setText(text);
}

void CScriptVarList::ClearRowCells(int row) {
    for (int column = kColType; column < kColumnCount; ++column)
        SetCellText(row, column, QString());
}

// The range check also takes the -1 that currentRow() and currentColumn() give when there is no
// current cell. The number column has no action, so Enter on it does nothing.
void CScriptVarList::StartEdit(int row, int column) {
    if (row < 0 || column < 0 || row >= rowCount() || column >= kColumnCount)
        return;
    if (m_editors.at(column) == EEditor::None) {
        if (column != kColNumber)
            emit cellActionRequested(row, column);
        return;
    }
    setCurrentCell(row, column);
    edit(model()->index(row, column));
}

void CScriptVarList::EditAgain(int row, int column, const QString& text) {
    // The commit handler runs while the old editor is still open, so the new edit waits for the
    // event loop. The text is set after StartEdit because opening the editor fills it from the
    // cell, which does not hold the refused text. In a type column the cast fails and the text is
    // ignored.
    QTimer::singleShot(0, this, [this, row, column, text] {
        StartEdit(row, column);
        if (auto* line = qobject_cast<QLineEdit*>(ActiveEditor())) {
            line->setText(text);
            line->selectAll();
        }
    });
}

QWidget* CScriptVarList::ActiveEditor() const {
    return m_delegate->Active();
}

std::vector<int> CScriptVarList::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model returns rows in the order of its selection ranges, not from top to
    // bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CScriptVarList::GuardDialogKeys(QDialog& dialog) {
    // A button pressed by Enter would bypass the rule; the dialog's filter
    // sees every key its buttons pass on.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // One dialog is guarded at a time, and the loop above reaches just the buttons that exist now,
    // so call this once the dialog's buttons are in place.
    m_guarded = &dialog;
    dialog.installEventFilter(this);
}

bool CScriptVarList::CommentFits(const QString& text, int fieldBytes) {
    if (text.size() > kCommentMaxChars)
        return false;
    QByteArray bytes;
    // The strict comparison leaves one byte for the terminating zero. In a field of 32 bytes, 15
    // Chinese characters take 30 bytes and fit, while 16 take 32 and do not.
    return platform::EncodeCp936(text, bytes) && bytes.size() < fieldBytes;
}

bool CScriptVarList::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the key from QDialog, which would close on Esc and press a default
    // button on Enter. Moving the focus to the list also takes it from an open editor, which is
    // what ends the edit.
    if (watched == m_guarded && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            setFocus(Qt::OtherFocusReason);
            return true;
        default:
            break;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

void CScriptVarList::keyPressEvent(QKeyEvent* event) {
    // While an editor is open these keys belong to the edit, so they go straight to the base
    // class.
    if (state() != EditingState) {
        const bool menuKey = event->key() == Qt::Key_Menu ||
                             (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
        if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            StartEdit(currentRow(), currentColumn());
            event->accept();
            return;
        }
        if (menuKey) {
            OpenContextMenuAtCurrent();
            event->accept();
            return;
        }
        // Unlike the keys above, Delete is passed on to the base class after the signal.
        if (event->key() == Qt::Key_Delete)
            emit deleteRequested();
    }
    QTableWidget::keyPressEvent(event);
}

void CScriptVarList::contextMenuEvent(QContextMenuEvent* event) {
    // The keyboard's request is served by keyPressEvent, at the current cell.
    if (event->reason() != QContextMenuEvent::Keyboard)
        emit contextMenuRequested(event->globalPos());
    // Accepting it in both cases keeps the request from travelling on to the parent dialog.
    event->accept();
}

void CScriptVarList::OpenContextMenuAtCurrent() {
    // With no current cell the rectangle is invalid, and the menu opens at the top-left corner of
    // the viewport.
    QRect cell = visualRect(currentIndex());
    if (!cell.isValid())
        cell = QRect(0, 0, 0, 0);
    emit contextMenuRequested(viewport()->mapToGlobal(cell.center()));
}

void CScriptVarList::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    FitCommentColumn();
}

void CScriptVarList::FitCommentColumn() {
    // A list 600 pixels wide gives the comments 304; one narrower than 296 gives 0, never a
    // negative width.
    setColumnWidth(kColComment, std::max(0, width() - kCommentWidthMargin));
}
