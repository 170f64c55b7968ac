#include "PrintOutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

namespace platform {

bool PrintOutputFile::redirect(QPrinter& printer) {
    m_target = printer.outputFileName();
    if (m_target.isEmpty())
        return true;
    QTemporaryFile reserve(QFileInfo(m_target).absolutePath() + "/.print-XXXXXX.part");
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return false;
    m_partial = reserve.fileName();
    reserve.close();
    printer.setOutputFileName(m_partial);
    return true;
}

bool PrintOutputFile::commit() {
    if (m_partial.isEmpty())
        return true;
    QFile::remove(m_target);
    if (!QFile::rename(m_partial, m_target)) {
        discard();
        return false;
    }
    m_partial.clear();
    return true;
}

void PrintOutputFile::discard() {
    if (!m_partial.isEmpty())
        QFile::remove(m_partial);
    m_partial.clear();
}

} // namespace platform
