/*
 * Keeps a memo edit within a character limit and a UTF-8 byte limit, and passes changes of the
 * memo and of a combo box to virtual handlers. Each text change runs LimitMemo before
 * OnMemoChange, so a derived page is told only once the text has been cut. Cutting starts when
 * OnInitDialog sets m_bInitialised, after the first Refresh.
 */
#include "UiePropertyListPage.h"

#include "ui_D10241.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

bool MemoFits(const QString& text) {
    return text.size() <= CUiePropertyListPage::kMemoMaxChars &&
           text.toUtf8().size() <= CUiePropertyListPage::kMemoMaxBytes;
}

} // namespace

CUiePropertyListPage::CUiePropertyListPage(QWidget* parent)
    : CUieScalablePage(kTemplateId, 0, parent), m_ui(std::make_unique<Ui::D10241>()) {
    SetupTemplate(*m_ui);
    connect(m_ui->c11427, &QPlainTextEdit::textChanged, this, [this] {
        // Removing the excess fires textChanged again; the flag keeps that nested signal from
        // cutting and reporting a second time.
        if (m_bLimiting)
            return;
        LimitMemo();
        OnMemoChange();
    });
    connect(m_ui->c2165, &QComboBox::currentIndexChanged, this, [this] { OnModelChange(); });
}

CUiePropertyListPage::~CUiePropertyListPage() = default;

void CUiePropertyListPage::OnInitDialog() {
    Refresh();
    m_bInitialised = 1;
}

void CUiePropertyListPage::OnSetActive() {
    if (!m_bDialogInitialised) {
        m_bDialogInitialised = true;
        OnInitDialog();
    }
    // The first activation thus runs Refresh twice, the second time with m_bInitialised set.
    Refresh();
}

void CUiePropertyListPage::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        m_strMemo = m_ui->c11427->toPlainText();
        return;
    }
    // Writing an equal text would still move the cursor and clear the undo history.
    if (m_ui->c11427->toPlainText() != m_strMemo)
        m_ui->c11427->setPlainText(m_strMemo);
}

void CUiePropertyListPage::LimitMemo() {
    QPlainTextEdit* memo = m_ui->c11427;
    const QString text = memo->toPlainText();
    const QString last = m_shownMemo;
    m_shownMemo = text;
    // Only the user's input is cut: a text the page writes is shown whole.
    if (!m_bInitialised || MemoFits(text))
        return;
    // What the edit inserted: the text between the parts it shares with the
    // text shown before.
    int prefix = 0;
    while (prefix < text.size() && prefix < last.size() && text[prefix] == last[prefix])
        ++prefix;
    int suffix = 0;
    // Stopping at the prefix keeps the two parts from overlapping: "aa" changed to "aaa" gives
    // prefix 2, suffix 0 and one inserted character.
    while (suffix < text.size() - prefix && suffix < last.size() - prefix &&
           text[text.size() - 1 - suffix] == last[last.size() - 1 - suffix])
        ++suffix;
    const int inserted = static_cast<int>(text.size()) - prefix - suffix;
    if (inserted <= 0)
        return;
    // Of the inserted text, the longest start that fits beside the rest,
    // never ending inside a surrogate pair.
    const QString rest = text.left(prefix) + text.right(suffix);
    qsizetype chars = rest.size();
    qsizetype bytes = rest.toUtf8().size();
    int keep = 0;
    // With 498 ASCII characters in the rest and 5 pasted, keep ends at 2.
    while (keep < inserted) {
        const QChar c = text[prefix + keep];
        const int units = c.isHighSurrogate() && keep + 1 < inserted ? 2 : 1;
        const qsizetype size = text.mid(prefix + keep, units).toUtf8().size();
        if (chars + units > kMemoMaxChars || bytes + size > kMemoMaxBytes)
            break;
        chars += units;
        bytes += size;
        keep += units;
    }
    m_bLimiting = true;
    QTextCursor cursor(memo->document());
    cursor.setPosition(prefix + keep);
    cursor.setPosition(prefix + inserted, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_bLimiting = false;
    QTextCursor at = memo->textCursor();
    at.setPosition(prefix + keep);
    memo->setTextCursor(at);
    // Read again because the nested signal was ignored: the next comparison must start from the
    // cut text.
    m_shownMemo = memo->toPlainText();
}
