#include "ScintillaFindReplaceDlg.h"
#include "ui_D30731.h"
#include "ui_D570.h"

#include "FindState.h"
#include "ScalableDlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace findreplace;

namespace {
template <class T> T* Control(const QWidget* dialog, int id) {
    return qobject_cast<T*>(scalable::FindControl(dialog, id));
}
} // namespace

CScintillaFindReplaceDlg::CScintillaFindReplaceDlg() {
    setAttribute(Qt::WA_DeleteOnClose);
}

CScintillaFindReplaceDlg::~CScintillaFindReplaceDlg() {
    if (FindState().openDialog == this)
        FindState().openDialog = nullptr;
}

bool CScintillaFindReplaceDlg::Create(bool findOnly, const QString& findText, const QString& replaceText,
                                      unsigned flags, QWidget* owner) {
    m_findOnly = findOnly;
    if (findOnly) {
        Ui::D570 ui;
        ui.setupUi(this);
    } else {
        Ui::D30731 ui;
        ui.setupUi(this);
    }
    // A modeless window over its owner, not a child widget of it.
    setParent(owner, windowFlags() | Qt::Dialog);
    m_find = Control<QLineEdit>(this, kFindTextId);
    m_replace = Control<QLineEdit>(this, kReplaceTextId);
    m_wholeWord = Control<QCheckBox>(this, kWholeWordId);
    m_matchCase = Control<QCheckBox>(this, kMatchCaseId);
    m_down = Control<QRadioButton>(this, kDownId);
    m_findNext = Control<QPushButton>(this, kFindNextId);
    m_replaceOne = Control<QPushButton>(this, kReplaceId);
    m_replaceAll = Control<QPushButton>(this, kReplaceAllId);
    auto* cancel = Control<QPushButton>(this, kCancelId);
    if (m_find == nullptr || m_wholeWord == nullptr || m_matchCase == nullptr || m_findNext == nullptr ||
        cancel == nullptr ||
        (findOnly ? m_down == nullptr
                  : (m_replace == nullptr || m_replaceOne == nullptr || m_replaceAll == nullptr)))
        return false;

    m_downAtCreation = (flags & kDown) != 0;
    m_find->setText(findText);
    if (m_replace != nullptr)
        m_replace->setText(replaceText);
    m_wholeWord->setChecked((flags & kWholeWord) != 0);
    m_matchCase->setChecked((flags & kMatchCase) != 0);
    if (m_down != nullptr) {
        m_down->setChecked(m_downAtCreation);
        Control<QRadioButton>(this, kUpId)->setChecked(!m_downAtCreation);
    }
    m_find->selectAll();

    connect(m_find, &QLineEdit::textChanged, this, &CScintillaFindReplaceDlg::UpdateButtons);
    connect(m_findNext, &QPushButton::clicked, this, [this] { emit findReplace(kFindNext | OptionFlags()); });
    if (m_replaceOne != nullptr)
        connect(m_replaceOne, &QPushButton::clicked, this,
                [this] { emit findReplace(kReplace | OptionFlags()); });
    if (m_replaceAll != nullptr)
        connect(m_replaceAll, &QPushButton::clicked, this,
                [this] { emit findReplace(kReplaceAll | OptionFlags()); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    UpdateButtons();
    return true;
}

QString CScintillaFindReplaceDlg::GetFindString() const {
    return m_find != nullptr ? m_find->text() : QString();
}

QString CScintillaFindReplaceDlg::GetReplaceString() const {
    return m_replace != nullptr ? m_replace->text() : QString();
}

bool CScintillaFindReplaceDlg::SearchDown() const {
    // The replace dialog has no direction: it keeps the one it was given.
    return m_down != nullptr ? m_down->isChecked() : m_downAtCreation;
}

bool CScintillaFindReplaceDlg::MatchCase() const {
    return m_matchCase != nullptr && m_matchCase->isChecked();
}

bool CScintillaFindReplaceDlg::MatchWholeWord() const {
    return m_wholeWord != nullptr && m_wholeWord->isChecked();
}

unsigned CScintillaFindReplaceDlg::OptionFlags() const {
    return (SearchDown() ? kDown : 0u) | (MatchWholeWord() ? kWholeWord : 0u) |
           (MatchCase() ? kMatchCase : 0u);
}

void CScintillaFindReplaceDlg::UpdateButtons() {
    // An empty find text has nothing to find, and Replace All would replace
    // at the caret without end.
    const bool any = !m_find->text().isEmpty();
    m_findNext->setEnabled(any);
    if (m_replaceOne != nullptr)
        m_replaceOne->setEnabled(any);
    if (m_replaceAll != nullptr)
        m_replaceAll->setEnabled(any);
}

void CScintillaFindReplaceDlg::closeEvent(QCloseEvent* event) {
    if (!m_terminated) {
        m_terminated = true;
        emit findReplace(kDialogTerm | OptionFlags());
    }
    event->accept();
}

void CScintillaFindReplaceDlg::reject() {
    close();
}
