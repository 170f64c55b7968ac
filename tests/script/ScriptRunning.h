// Runs scripts for the compiler's tests: our compiler's image on our 32-bit
// Lua (the bytecode runner), and the source on Debian's lua5.3 through the
// reference driver. Both print the script's output and, last, the message
// of a run-time error.
#pragma once

#include "ScriptCompiler.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <memory>
#include <string>

namespace scripttest {

inline QString RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(testsupport::kHungTestMs)) {
        ADD_FAILURE() << program.toStdString() << " did not finish: " << process.errorString().toStdString();
        process.kill();
        process.waitForFinished();
        return {};
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromLatin1(process.readAllStandardOutput());
}

// The image's output when run as the drive runs it.
inline QString RunImage(const SScriptImage& image) {
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(reinterpret_cast<const char*>(image.bytes), image.length);
    file.close();
    return RunProgram(QStringLiteral(QUILLMARK_BIN_DIR "/script_bytecode_runner"), {file.fileName()});
}

// Compiles with our compiler and runs the image; a failed compile gives its
// error message as the one line of output.
inline QString CompileAndRun(const QByteArray& source) {
    auto image = std::make_unique<SScriptImage>();
    SCompileError error{};
    if (CompileLuaScript(source, *image, error) != 0)
        return QString::fromLatin1(error.text) + QLatin1Char('\n');
    return RunImage(*image);
}

// Debian's interpreter, or an empty text with a failure when it is missing:
// the peer check never passes without its peer.
inline QString ReferenceInterpreter() {
    const QString path = QStandardPaths::findExecutable(QStringLiteral("lua5.3"));
    if (path.isEmpty())
        ADD_FAILURE() << "Debian's lua5.3 interpreter is missing: install the package lua5.3 "
                         "(scripts/setup.sh does), the differential test needs it";
    return path;
}

inline QString RunReference(const QString& scriptPath) {
    const QString interpreter = ReferenceInterpreter();
    if (interpreter.isEmpty())
        return {};
    return RunProgram(interpreter,
                      {QStringLiteral(QUILLMARK_SOURCE_DIR "/tests/lua/ReferenceDriver.lua"), scriptPath});
}

} // namespace scripttest
