// Runs a program as a test sees it from outside: to its end, with what it
// printed and how it ended.
#pragma once

#include "WaitBound.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

struct FinishedProcess {
    bool ended = false; // ended by itself, normally
    int status = -1;
    QString out, err;
};

// Waits for a started process. One that has not ended within the bound (a
// program that opened a window or a box waits for a person) is killed.
inline FinishedProcess WaitForProcess(QProcess& process) {
    FinishedProcess result;
    result.ended = process.waitForFinished(kHungTestMs) && process.exitStatus() == QProcess::NormalExit;
    if (!result.ended) {
        process.kill();
        process.waitForFinished();
    }
    result.status = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

inline FinishedProcess RunProcess(const QString& program, const QStringList& arguments,
                                  const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    return WaitForProcess(process);
}

} // namespace testsupport
