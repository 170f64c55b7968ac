// The wait cursor for the time of one long call on the GUI thread.
#pragma once

#include <QApplication>

class CUieWaitCursor {
public:
    CUieWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CUieWaitCursor() { QApplication::restoreOverrideCursor(); }
    CUieWaitCursor(const CUieWaitCursor&) = delete;
    CUieWaitCursor& operator=(const CUieWaitCursor&) = delete;
};
