// A printer's file output written aside and moved over its target only when
// the job completed: a PDF cannot be taken back once written, so a cancelled
// or failed job must leave the earlier file (or none) as it was. The target
// is honoured as a save honours it (AtomicSave.h): a link is followed, a
// write-protected file or one that is no regular file is refused before
// anything is printed, and the new file has the old one's permissions.
#pragma once

#include <QString>

class QPrinter;

namespace platform {

class PrintOutputFile {
public:
    // Redirects the printer's output file, if it prints to one, to a new
    // file beside it. False when the target may not be replaced or that
    // file cannot be made.
    bool redirect(QPrinter& printer);
    // Moves the written file over the target; false when that fails.
    bool commit();
    // Removes what was written.
    void discard();
    // A job that neither committed nor discarded leaves no file behind.
    ~PrintOutputFile() { discard(); }

private:
    QString m_target; // the file the output replaces: a link's target
    QString m_partial;
};

} // namespace platform
