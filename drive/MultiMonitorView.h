#pragma once
// The multi-drive monitor's view: it hosts the monitor page, fits its window
// to the page when it opens, and has no file commands (nothing to save or
// print).
#include "View.h"

class CMultiMonitorDlg;

class CMultiMonitorView : public CUieView {
    Q_OBJECT
public:
    explicit CMultiMonitorView(CUieDocument& document, QWidget* parent = nullptr);

    CMultiMonitorDlg* Page() const { return m_page; }

    bool OnUpdateCmdUI(int id, CUieCmdUI& ui) override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CMultiMonitorDlg* m_page = nullptr;
    QSize m_pageSize;
    bool m_fitted = false;
};
