// The view of the trial-run document: it hosts the trial page at its own
// size, and its window fits the page.
#pragma once

#include "PollWindowView.h"

class CTrialPage;

class CTrialView : public CPollWindowView {
    Q_OBJECT
public:
    explicit CTrialView(CUieDocument& document, QWidget* parent = nullptr);
    ~CTrialView() override;

    CTrialPage* Page() const { return m_page; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // With the servo on, the user confirms first. The servo stays as it is.
    bool CanClose(std::function<void()> closeAgain) override;

private:
    CTrialPage* m_page;
};
