// Our compiler against Debian's Lua: each script of tests/lua/scripts is
// compiled by CompileLuaScript and its image run by our 32-bit Lua, while
// Debian's lua5.3 runs the source in the same environment. Any difference in
// the code, the constants, the debug information (error lines, variable
// names) or the environment shows as a differing line.
#include "ScriptRunning.h"

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

namespace {

std::vector<std::string> ScriptNames() {
    std::vector<std::string> names;
    for (const QString& name : QDir(QStringLiteral(QUILLMARK_SOURCE_DIR "/tests/lua/scripts"))
                                   .entryList({QStringLiteral("*.lua")}, QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

QStringList Lines(const QString& output) {
    return output.split(QLatin1Char('\n'));
}

class ScriptDifferential : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptDifferential, CompiledImageRunsAsDebiansLuaRunsTheSource) {
    const QString path =
        QStringLiteral(QUILLMARK_SOURCE_DIR "/tests/lua/scripts/") + QString::fromStdString(GetParam());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray source = file.readAll();

    const QString reference = scripttest::RunReference(path);
    ASSERT_FALSE(reference.isEmpty()) << "no output from the reference for " << path.toStdString();
    const QString ours = scripttest::CompileAndRun(source);

    const QStringList expected = Lines(reference);
    const QStringList actual = Lines(ours);
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        EXPECT_EQ(i < actual.size() ? actual[i].toStdString() : "<missing>",
                  i < expected.size() ? expected[i].toStdString() : "<missing>")
            << "line " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptDifferential, ::testing::ValuesIn(ScriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& script) {
                             return script.param.substr(0, script.param.size() - 4);
                         });

} // namespace
