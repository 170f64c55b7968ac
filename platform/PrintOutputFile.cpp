/*
 * Points a printer at a partial file for the length of a job, then renames that file over the
 * target. redirect belongs before the painter opens and commit after it has closed. An empty
 * m_partial means nothing is pending, which makes commit and discard do nothing.
 */
#include "PrintOutputFile.h"

#include "AtomicSave.h"

#include <QFile>
#include <QPrinter>

#include <cstdio>
#include <unistd.h>

namespace platform {

bool PrintOutputFile::redirect(QPrinter& printer) {
    const QString output = printer.outputFileName();
    if (output.isEmpty())
        return true;
    const SaveTarget target = ExamineSaveTarget(QFile::encodeName(output).toStdString());
    if (!MayReplace(target))
        return false;
    std::string partial;
    // This creates the partial file; its descriptor is closed at once because the printer opens
    // the file by name.
    const int fd = CreateReplacement(target, partial);
    if (fd < 0)
        return false;
    ::close(fd);
    m_target = QFile::decodeName(target.path.c_str());
    m_partial = QFile::decodeName(partial.c_str());
    printer.setOutputFileName(m_partial);
    return true;
}

bool PrintOutputFile::commit() {
    if (m_partial.isEmpty())
        return true;
    // One rename replaces the old file; nothing is deleted first.
    if (std::rename(QFile::encodeName(m_partial).constData(), QFile::encodeName(m_target).constData()) != 0) {
        discard();
        return false;
    }
    // Cleared so that the destructor's discard finds nothing left to remove.
    m_partial.clear();
    return true;
}

void PrintOutputFile::discard() {
    if (!m_partial.isEmpty())
        QFile::remove(m_partial);
    m_partial.clear();
}

} // namespace platform
