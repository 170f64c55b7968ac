// The modeless find and replace dialog of the script editor, built from
// template 570 (find) or 30731 (replace). It reports each button to the
// editor by a signal carrying the flags the system's dialog reports, and
// deletes itself when closed.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QCheckBox;
class QRadioButton;
class QPushButton;

// The flags of a find/replace request.
namespace findreplace {
constexpr unsigned kDown = 0x1;
constexpr unsigned kWholeWord = 0x2;
constexpr unsigned kMatchCase = 0x4;
constexpr unsigned kFindNext = 0x8;
constexpr unsigned kReplace = 0x10;
constexpr unsigned kReplaceAll = 0x20;
constexpr unsigned kDialogTerm = 0x40;
// Control ids of both templates.
constexpr int kFindTextId = 1152;
constexpr int kReplaceTextId = 1153;
constexpr int kWholeWordId = 1040;
constexpr int kMatchCaseId = 1041;
constexpr int kUpId = 1056;
constexpr int kDownId = 1057;
constexpr int kFindNextId = 1;
constexpr int kReplaceId = 1024;
constexpr int kReplaceAllId = 1025;
constexpr int kCancelId = 2;
} // namespace findreplace

class CScintillaFindReplaceDlg : public QDialog {
    Q_OBJECT
public:
    CScintillaFindReplaceDlg();
    ~CScintillaFindReplaceDlg() override;

    // Builds the find (findOnly) or replace dialog over `owner` with the
    // texts and the kDown/kWholeWord/kMatchCase flags given. False when the
    // template could not be built.
    bool Create(bool findOnly, const QString& findText, const QString& replaceText, unsigned flags,
                QWidget* owner);

    bool IsFindOnly() const { return m_findOnly; }
    QString GetFindString() const;
    QString GetReplaceString() const;
    bool SearchDown() const;
    bool MatchCase() const;
    bool MatchWholeWord() const;

signals:
    // One request: kFindNext, kReplace, kReplaceAll or kDialogTerm, with the
    // option flags of the moment.
    void findReplace(unsigned flags);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    unsigned OptionFlags() const;
    void UpdateButtons();

    bool m_findOnly = true;
    bool m_terminated = false;
    bool m_downAtCreation = true;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QRadioButton* m_down = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_replaceOne = nullptr;
    QPushButton* m_replaceAll = nullptr;
};
