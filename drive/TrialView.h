// The view of the trial-run document: it hosts the trial page at its own
// size, and its window fits the page.
#pragma once

#include "View.h"

class CTrialPage;

class CTrialView : public CUieView {
    Q_OBJECT
public:
    explicit CTrialView(CUieDocument& document, QWidget* parent = nullptr);
    ~CTrialView() override;

    CTrialPage* Page() const { return m_page; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool OnUpdateCmdUI(int id, CUieCmdUI& ui) override;

protected:
    bool event(QEvent* event) override;

private:
    CTrialPage* m_page;
};
