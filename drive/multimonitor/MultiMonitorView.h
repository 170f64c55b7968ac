#pragma once
// The multi-drive monitor's view: it hosts the monitor page and fits its
// window to the page when it opens; the page then takes the view's size.
#include "PollWindowView.h"

class CMultiMonitorDlg;

class CMultiMonitorView : public CPollWindowView {
    Q_OBJECT
public:
    explicit CMultiMonitorView(CUieDocument& document, QWidget* parent = nullptr);

    CMultiMonitorDlg* Page() const { return m_page; }

    bool CanClose(std::function<void()> closeAgain) override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CMultiMonitorDlg* m_page = nullptr;
    QSize m_pageSize;
    bool m_fitted = false;
};
