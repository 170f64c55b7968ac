// Base of the views of the drive windows that poll (trial run, drive
// monitor, multi-drive monitor): the view hosts one widget that runs the
// poll. Nothing of such a window is saved or printed, so the file commands
// 57603-57607 and 57609 are off; its close waits for the poll (see
// CPollWindowDoc); the hosted widget takes the keyboard when the window
// becomes the active one.
#pragma once

#include "View.h"

#include <functional>

class CPollWindowView : public CUieView {
    Q_OBJECT
public:
    explicit CPollWindowView(CUieDocument& document, QWidget* parent = nullptr);

    // The hosted widget's deferred close: false while its poll runs, and
    // `closeAgain` is called once it has ended.
    virtual bool CanClose(std::function<void()> closeAgain) = 0;

    bool OnUpdateCmdUI(int id, CUieCmdUI& ui) override;

protected:
    // Places the widget at the view's origin and gives it the keyboard.
    void Host(QWidget* content);
    QWidget* Content() const { return m_content; }
    // Closes the window the view is in once the event that asked is done.
    void CloseWindowLater();

    bool event(QEvent* event) override;

private:
    QWidget* m_content = nullptr;
};
