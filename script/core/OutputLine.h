// One line of the script page's output pane: local short date, " - ", the
// 24-hour time, two blanks, the text and CR LF.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

QString FormatOutputLine(const QDateTime& when, const QString& text);
// The same in a given locale's formats.
QString FormatOutputLine(const QDateTime& when, const QString& text, const QLocale& locale);
