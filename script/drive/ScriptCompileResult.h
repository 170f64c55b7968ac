// What the page's compile step hands to the command that asked for it: the
// status and, when it is 0, the bytecode to send or export. A caller sends
// what it was handed, whatever another compile leaves in the program's image.
#pragma once

#include <QByteArray>

struct SScriptCompileResult {
    int status =
        0; // 0, -2 for an empty text, -1 when nothing fits or the text cannot be stored, or the compiler's
    QByteArray image; // the bytecode; empty unless status is 0
};
