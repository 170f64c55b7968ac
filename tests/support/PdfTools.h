// Reads the PDFs the tests print with poppler's tools, the independent
// readers of our print output: page count and metadata (pdfinfo), the text of
// a page and its words' boxes (pdftotext), the fonts (pdffonts) and a page
// rendered to a grey image at 254 dpi, one pixel a tenth of a millimetre
// (pdftoppm).
#pragma once

#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace testsupport {

inline QString RunPoppler(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kHungTestMs) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A field of pdfinfo's output ("Pages", "Title", "Page size").
inline QString PdfInfoField(const QString& pdf, const QString& field) {
    const QString info = RunPoppler("pdfinfo", {pdf});
    const QRegularExpression line("^" + QRegularExpression::escape(field) + ":\\s*(.*)$",
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

inline int PdfPageCount(const QString& pdf) {
    return PdfInfoField(pdf, "Pages").toInt();
}

// The text of page `page` (1-based) in its physical layout.
inline QString PdfPageText(const QString& pdf, int page) {
    return RunPoppler("pdftotext",
                      {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax; // millimetres from the page's top left
};

// Every word of page `page` with its box.
inline std::vector<PdfWord> PdfPageWords(const QString& pdf, int page) {
    const QString html = RunPoppler(
        "pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    std::vector<PdfWord> words;
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    constexpr double mmPerPoint = 25.4 / 72.0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble() * mmPerPoint,
                         m.captured(2).toDouble() * mmPerPoint, m.captured(3).toDouble() * mmPerPoint,
                         m.captured(4).toDouble() * mmPerPoint});
    }
    return words;
}

inline const PdfWord* FindPdfWord(const std::vector<PdfWord>& words, const QString& text) {
    for (const PdfWord& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// The names of the fonts the document embeds.
inline QString PdfFonts(const QString& pdf) {
    return RunPoppler("pdffonts", {pdf});
}

// Page `page` as a greyscale image at 254 dpi: pixel (x, y) is the tenth
// of a millimetre x, y from the page's top left.
inline QImage PdfPageImage(const QString& pdf, int page) {
    QTemporaryDir dir;
    const QString stem = dir.filePath("page");
    RunPoppler("pdftoppm", {"-gray", "-r", "254", "-f", QString::number(page), "-l", QString::number(page),
                            "-singlefile", pdf, stem});
    return QImage(stem + ".pgm");
}

// Rows of the image in which at least `share` of the pixels between x0 and
// x1 are dark: where the full-width rules are.
inline std::vector<int> DarkRows(const QImage& image, int x0, int x1, double share = 0.9) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = x0; x < x1; ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        if (dark >= share * (x1 - x0))
            rows.push_back(y);
    }
    return rows;
}

} // namespace testsupport
