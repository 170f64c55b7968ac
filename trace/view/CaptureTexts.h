// The texts a capture puts together from the language pack and the trace
// library: a pack text with its placeholders filled, the library's words for
// an error code, and the time stamp of a print description.
#pragma once

#include <QString>

#include <initializer_list>
#include <string>

// The pack's text with its "%s"/"%d" placeholders filled in order.
QString PackFormat(unsigned id, std::initializer_list<QString> values);
// The trace library's text for error `code`.
QString TraceErrorString(int code);
// The local time now in the pack's strftime format `formatId`.
std::string StampNow(unsigned formatId);
