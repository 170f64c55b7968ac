// One result line per case, printed after Google Benchmark's table in the
// order the cases ran.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace benchlines {

inline std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

// Keeps the line of case `name`: the last run's, when Google Benchmark ran
// the case more than once to size its iterations.
inline void Report(const std::string& name, const std::string& line) {
    for (std::string& kept : Lines())
        if (kept.compare(0, name.size() + 1, name + " ") == 0) {
            kept = line;
            return;
        }
    Lines().push_back(line);
}

inline void PrintLines() {
    for (const std::string& line : Lines())
        std::printf("%s\n", line.c_str());
}

// The body of a benchmark program's main: runs the cases the arguments
// choose, then prints their result lines.
inline int RunAndPrintLines(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintLines();
    return 0;
}

} // namespace benchlines
