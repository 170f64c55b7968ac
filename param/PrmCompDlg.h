// Asks what to compare the document's parameter set with: the drive of the
// view's selected connection or a parameter file, and starts the compare in
// a new result window.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class CPrmCompareHost;
class CUieCmpExecDlg;

namespace Ui {
class D474;
}

// Whether `path` names a parameter file by its extension ("FPD", any case).
bool IsParameterFileName(const QString& path);

// The compare steps the source dialog and the tabbed compare page share.
// `window` is the caller's result window: made hidden on first use, a child
// of the document's window.
namespace prmcompare {
// Asks for a parameter file in the data folder with `filter`; another
// extension gives its message. Empty when nothing was taken.
QString BrowseParameterFile(QWidget* owner, const QString& filter);
CUieCmpExecDlg* ResultWindow(QPointer<CUieCmpExecDlg>& window, int kind, CPrmCompareHost* view);
void CompareWithDrive(QPointer<CUieCmpExecDlg>& window, int kind, CPrmCompareHost* view);
// Returns false when `path` names no existing file (after its box).
bool CompareWithFile(const QString& path, QPointer<CUieCmpExecDlg>& window, int kind, CPrmCompareHost* view);
} // namespace prmcompare

class CPrmCompDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 474;
    enum Source { kSourceDrive = 0, kSourceFile = 1 };

    CPrmCompDlg(int kind, CPrmCompareHost* view, QWidget* parent = nullptr);
    ~CPrmCompDlg() override;

    int DoModal() { return exec(); }
    int GetSource() const { return m_nSource; }
    const QString& GetPath() const { return m_strPath; }

    void CompareWithDrive();
    void CompareWithFile();
    // The window this dialog made, or a new hidden one; null for a kind
    // other than 0 and 1.
    CUieCmpExecDlg* GetResultWindow();

    void accept() override;

private:
    void OnBrowse();

    std::unique_ptr<Ui::D474> m_ui;
    int m_nKind = 0;
    int m_nSource = kSourceDrive;
    QString m_strPath;
    QPointer<CUieCmpExecDlg> m_pResultWindow;
    CPrmCompareHost* m_pView = nullptr;
};
