// The I/O terminal pages' configuration: section [IOMonitorItem] of a
// servo-type file gives how many rows the 8/5 page fills and the names of
// the input and output functions; and the rules that turn a terminal's
// assignment code into the function shown and its contact kind. GUI-free.
#pragma once

#include <QString>

#include <string>
#include <vector>

enum class IOKind { Input, Output };

// An assignment code is the function 0..99, plus 100 when the terminal's
// logic is inverted.
struct IOFunctionName {
    short code = 0;
    std::string text; // at most kIOInputNameChars / kIOOutputNameChars characters
};

inline constexpr int kIOFunctionCodes = 100; // names are read for codes 0..99
inline constexpr std::size_t kIOInputNameChars = 79;
inline constexpr std::size_t kIOOutputNameChars = 59;

struct IOMonitorConfig {
    int inputControls = 8;  // EIControls as written; the 8/5 page holds it to its rows
    int outputControls = 5; // EOControls
    std::vector<IOFunctionName> inputNames;
    std::vector<IOFunctionName> outputNames;
};

// Reads the section of servo type `driveType` anew. A name list holds at most
// its capacity (EINumVal / EONumVal, default 100, held to 0..100: no more
// than 100 names can be read) of the non-empty names, in code order.
IOMonitorConfig LoadIOMonitorConfig(int driveType);

// The function an assignment code shows: code below 100 as it is, else
// code − 100.
int ShownFunction(int code);

// The name of function `code` in the list, else "Undefined" / "未定义".
QString IOFunctionNameText(const std::vector<IOFunctionName>& names, int code);

// Whether a terminal with assignment `code` works as normally closed. Inputs
// 7, 8 and 10 are closed contacts unless inverted; every other input is
// closed only when inverted. An output is closed for 76 and when inverted.
bool IsNormallyClosed(IOKind kind, int code);

// "CLOSE" / "OPEN", or "常闭" / "常开" in Chinese.
QString ContactText(bool normallyClosed);
