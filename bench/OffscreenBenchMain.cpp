// Entry point of the benchmarks that draw widgets: a QApplication on the
// offscreen platform, so they run without a display. The cases' result lines
// follow Google Benchmark's table.
#include "ResultLines.h"

#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return benchlines::RunAndPrintLines(argc, argv);
}
