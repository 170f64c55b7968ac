// The script editor's speed, offscreen, with a 10,000-line script:
// - loading it into the editor: decode from code page 936, set the text,
//   first lexing and paint (target: under 150 ms);
// - one character typed in its middle, with the completion test, the margin
//   check and the indentation check it sets off, and the repaint of what
//   it changed (target: under 2 ms);
// - Find Next from its top to a match on its last line (target: under 5 ms);
// - Replace All of 10,000 matches, one a line (target: under 1.5 s);
// - parsing and decoding a ".SSC" holding 64 KB of text (target: under 5 ms)
//   and building that file's image (target: under 5 ms);
// - reading a 300-entry script-API file (target: under 30 ms).
// Each benchmark names its target in its counters and says in its label
// whether it was met.
#include "Cp936Codec.h"
#include "EditEx.h"
#include "ProgramFolder.h"
#include "ScintillaCtrl.h"
#include "ScriptApiList.h"
#include "ScriptRecord.h"
#include "ScriptTextCodec.h"
#include "SscFile.h"

#include <benchmark/benchmark.h>

#include <Qsci/qsciscintillabase.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>

namespace {

constexpr int kScriptLines = 10000;
constexpr int kSscTextBytes = 64 * 1024;
constexpr int kApiGroups = 10;
constexpr int kApisPerGroup = 30;

// The last line alone holds this word, so Find Next crosses the script.
const char* const kFindTarget = "FinalCheckpoint";

// A Lua script of `lines` lines, CR LF each: functions with loops, calls of
// drive functions, strings and comments, some of them Chinese.
QString ScriptText(int lines) {
    QString text;
    text.reserve(lines * 40);
    int line = 0;
    const auto add = [&](const QString& s) {
        if (line < lines - 1) {
            text += s;
            text += QStringLiteral("\r\n");
            ++line;
        }
    };
    for (int f = 0; line < lines - 1; ++f) {
        add(QStringLiteral("-- 函数 %1：读取参数并判断速度").arg(f));
        add(QStringLiteral("function Step%1(speed, limit)").arg(f));
        add(QStringLiteral("    local value = SRV_GetParam(2, %1)").arg(f % 100));
        add(QStringLiteral("    for i = 1, limit do"));
        add(QStringLiteral("        if value > speed then"));
        add(QStringLiteral("            TIM_Wait(10) -- wait for the axis"));
        add(QStringLiteral("        else"));
        add(QStringLiteral("            print(\"step %1 done\", i)").arg(f));
        add(QStringLiteral("        end"));
        add(QStringLiteral("    end"));
        add(QStringLiteral("    return math.max(value, speed)"));
        add(QStringLiteral("end"));
        add(QString());
    }
    text += QStringLiteral("print(\"%1\")").arg(QLatin1String(kFindTarget));
    return text;
}

QByteArray Cp936(const QString& text) {
    QByteArray bytes;
    platform::EncodeCp936(text, bytes);
    return bytes;
}

// The page's editor: a placeholder on an 800 × 600 page, the Lua editor made
// in its place with a small API list, shown on the offscreen screen.
struct EditorPage {
    QWidget page;
    CEditEx edit;
    bool exposed = false;

    EditorPage() {
        page.resize(800, 600);
        auto* placeholder = new QFrame(&page);
        placeholder->setObjectName(QStringLiteral("c3049"));
        placeholder->setGeometry(10, 10, 760, 560);
        edit.CreateInDialog(CEditEx::kEditorControlId, &page);
        SScriptApiList apis;
        SScriptApiGroup group;
        for (const char* call :
             {"SRV_GetParam(group, no)", "SRV_SetParam(group, no, value)", "TIM_Wait(ms)"}) {
            SScriptApiEntry entry;
            entry.callText = QString::fromLatin1(call);
            group.entries.push_back(entry);
        }
        group.count = static_cast<int32_t>(group.entries.size());
        apis.groups = {group};
        apis.groupCount = 1;
        edit.SetupLuaEditor(apis);
        page.show();
        exposed = QTest::qWaitForWindowExposed(&page);
        Editor()->setFocus();
    }
    QsciScintillaBase* Editor() const { return edit.GetCtrl()->Widget(); }
    // Paints the editor as the screen would, lexing what shows.
    void Paint() { Editor()->viewport()->repaint(); }
};

// The mean decides against the target; the longest is shown beside it.
void Report(benchmark::State& state, double targetMs, double totalMs, double longestMs) {
    const double meanMs =
        totalMs / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["mean_ms"] = meanMs;
    state.counters["longest_ms"] = longestMs;
    state.counters["target_ms"] = targetMs;
    state.SetLabel(meanMs < targetMs ? "within target" : "OVER target");
}

// Times `body` per iteration with `prepare` (untimed) before it, and reports
// against `targetMs`.
template <typename Prepare, typename Body>
void Measure(benchmark::State& state, double targetMs, Prepare&& prepare, Body&& body) {
    double longestMs = 0;
    double totalMs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        timer.start();
        body();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        totalMs += ms;
        longestMs = std::max(longestMs, ms);
    }
    Report(state, targetMs, totalMs, longestMs);
}

void BM_LoadTenThousandLines(benchmark::State& state) {
    EditorPage page;
    const QByteArray document = Cp936(ScriptText(kScriptLines));
    Measure(
        state, 150, [&] { page.edit.SetText(QByteArray(), true); },
        [&] {
            QString text;
            platform::DecodeCp936(document, text);
            page.edit.SetText(text.toUtf8(), true);
            page.Paint();
        });
    state.counters["lines"] = static_cast<double>(page.edit.GetCtrl()->GetLineCount());
}
BENCHMARK(BM_LoadTenThousandLines)->Unit(benchmark::kMillisecond);

void BM_TypeOneCharacterInTheMiddle(benchmark::State& state) {
    EditorPage page;
    page.edit.SetText(ScriptText(kScriptLines).toUtf8(), true);
    CScintillaCtrl& c = *page.edit.GetCtrl();
    const intptr_t middle = c.GetLineEndPosition(kScriptLines / 2 + 1) + 2 + 10; // inside a "local" line
    c.GotoPos(middle);
    page.Paint();
    bool typed = false;
    Measure(
        state, 2,
        [&] {
            // The character typed before is taken out again.
            if (typed)
                QTest::keyClick(page.Editor(), Qt::Key_Backspace);
            c.GotoPos(middle);
            page.Paint();
        },
        [&] {
            QTest::keyClick(page.Editor(), Qt::Key_X);
            // The component asks to repaint what changed; the event loop
            // paints it, as on the screen.
            QCoreApplication::processEvents();
            typed = true;
        });
}
BENCHMARK(BM_TypeOneCharacterInTheMiddle)->Unit(benchmark::kMicrosecond);

void BM_FindNextAcrossTheScript(benchmark::State& state) {
    EditorPage page;
    page.edit.SetText(ScriptText(kScriptLines).toUtf8(), true);
    const QString target = QString::fromLatin1(kFindTarget);
    bool found = true;
    Measure(
        state, 5, [&] { page.edit.SetSel(0, 0); },
        [&] {
            page.edit.FindNextFromDialog(target, true, false, false, false);
            found = found && page.edit.GetCtrl()->GetSelectionStart() > 0;
        });
    if (!found)
        state.SkipWithError("the match was not found");
}
BENCHMARK(BM_FindNextAcrossTheScript)->Unit(benchmark::kMicrosecond);

void BM_ReplaceAllTenThousandMatches(benchmark::State& state) {
    EditorPage page;
    // "SRV_GetParam" once on every line.
    QByteArray text;
    for (int n = 0; n < kScriptLines; ++n)
        text += "    local v" + QByteArray::number(n) + " = SRV_GetParam(2, " + QByteArray::number(n % 100) +
                ")\r\n";
    int replaced = 0;
    Measure(
        state, 1500, [&] { page.edit.SetText(text, true); },
        [&] {
            page.edit.ReplaceAllMatches(QStringLiteral("SRV_GetParam"), QStringLiteral("SRV_ReadParam"), true,
                                        false, false);
            page.Paint();
        });
    replaced = static_cast<int>(page.edit.GetText().count("SRV_ReadParam"));
    state.counters["matches"] = replaced;
    if (replaced != kScriptLines)
        state.SkipWithError("not every match was replaced");
}
BENCHMARK(BM_ReplaceAllTenThousandMatches)->Unit(benchmark::kMillisecond);

// A record whose text is 64 KB of the script.
SScriptRecord SixtyFourKilobyteRecord() {
    SScriptRecord record = NewScriptRecord(false);
    QByteArray text = Cp936(ScriptText(kScriptLines));
    // Cut at a line end, so the text stays whole characters.
    text.truncate(text.lastIndexOf("\r\n", kSscTextBytes - 2) + 2);
    record.text = text;
    return record;
}

void BM_ParseAndDecodeSscFile(benchmark::State& state) {
    const SScriptRecord record = SixtyFourKilobyteRecord();
    const QByteArray image = BuildSscImage(record);
    bool ok = true;
    Measure(
        state, 5, [] {},
        [&] {
            SScriptRecord read;
            ok = ok && ParseSscImage(image, read) == ESscLoadError::None;
            QString text;
            ok = ok && platform::DecodeCp936(read.text, text);
            benchmark::DoNotOptimize(text.size());
        });
    state.counters["text_bytes"] = static_cast<double>(record.text.size());
    if (!ok)
        state.SkipWithError("the file was refused");
}
BENCHMARK(BM_ParseAndDecodeSscFile)->Unit(benchmark::kMicrosecond);

void BM_BuildSscImage(benchmark::State& state) {
    SScriptRecord record = SixtyFourKilobyteRecord();
    QString text;
    platform::DecodeCp936(record.text, text);
    bool ok = true;
    qsizetype size = 0;
    Measure(
        state, 5, [] {},
        [&] {
            ok = ok && EncodeScriptText(text, record.text);
            const QByteArray image = BuildSscImage(record);
            size = image.size();
        });
    state.counters["image_bytes"] = static_cast<double>(size);
    if (!ok)
        state.SkipWithError("the text did not encode");
}
BENCHMARK(BM_BuildSscImage)->Unit(benchmark::kMicrosecond);

// A program folder whose main file names a script-API file of 10 groups of
// 30 entries, each with all six texts.
struct ApiFileFolder {
    QTemporaryDir folder;
    explicit ApiFileFolder() {
        const auto write = [this](const char* name, const QByteArray& content) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        };
        QByteArray api = "[ScriptInfo]\r\nNumOfApiGroup=" + QByteArray::number(kApiGroups) + "\r\n";
        for (int g = 1; g <= kApiGroups; ++g)
            api += "NameOfGroup" + QByteArray::number(g) + "=Group " + QByteArray::number(g) +
                   "\r\nApiCountOfGroup" + QByteArray::number(g) + "=" + QByteArray::number(kApisPerGroup) +
                   "\r\n";
        for (int g = 1; g <= kApiGroups; ++g) {
            api += "[ApiGroup" + QByteArray::number(g) + "]\r\n";
            for (int j = 1; j <= kApisPerGroup; ++j) {
                const QByteArray n = QByteArray::number(j);
                const QByteArray call = "SRV_Function" + QByteArray::number(g) + "_" + n;
                api += "ApiName" + n + "=" + call + "\r\n";
                api += "Api" + n + "=" + call + "(group, no, value)\r\n";
                api += "ApiDesc" + n + "=Reads the value of a parameter\\nand returns it.\r\n";
                api += "ApiPara" + n + "=group: the group\\nno: the number\\nvalue: the value\r\n";
                api += "ApiRet" + n + "=the value, or -1 on failure\r\n";
                api += "ApiExample" + n + "=local v = " + call + "(2, 1, 0)\\nprint(v)\r\n";
            }
        }
        ready = folder.isValid() && write("api.ini", api) &&
                write("BrenloSRV.ini", "[ServoType]\r\nNumOfServo=2\r\n"
                                       "[ScriptFile]\r\nSscFile1_ENG=api.ini\r\nSscFile1=api.ini\r\n");
        platform::setProgramFolder(folder.path().toStdString() + "/");
    }
    ~ApiFileFolder() { platform::resetProgramFolder(); }
    bool ready = false;
};

void BM_LoadScriptApiList(benchmark::State& state) {
    ApiFileFolder folder;
    std::size_t entries = 0;
    Measure(
        state, 30, [] {},
        [&] {
            const SScriptApiList list = LoadScriptApiList();
            entries = 0;
            for (const SScriptApiGroup& group : list.groups)
                entries += group.entries.size();
        });
    state.counters["entries"] = static_cast<double>(entries);
    if (!folder.ready || entries != kApiGroups * kApisPerGroup)
        state.SkipWithError("the API file was not read whole");
}
BENCHMARK(BM_LoadScriptApiList)->Unit(benchmark::kMillisecond);

} // namespace
