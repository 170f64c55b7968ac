// The print description of a loaded trace file (the trace library's
// real-time block): the file's time and name, the span and period texts, and
// each slot's trigger and filter settings from the live configuration.
#pragma once

#include "SodHeader.h"
#include "TraceConfig.h"

#include <QString>

void FillLoadedPrintInfo(const QString& path, const STraceConfig& config, const SSodHeader& header,
                         int spanMs, int periodMs);
