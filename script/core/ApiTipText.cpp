#include "ApiTipText.h"

// The composition is the same in both languages: the texts come translated
// from the language's script-API file.
QString ApiTipText(const SScriptApiEntry& entry, bool /*chinese*/) {
    QString tip = entry.description;
    bool appended = false;
    if (!entry.parameters.isEmpty()) {
        tip += QStringLiteral("\r\n\r\n") + entry.parameters + QStringLiteral("\r\n");
        appended = true;
    }
    if (!entry.result.isEmpty()) {
        if (!appended)
            tip += QStringLiteral("\r\n");
        tip += QStringLiteral("\r\n") + entry.result + QStringLiteral("\r\n");
        appended = true;
    }
    if (!entry.example.isEmpty()) {
        if (!appended)
            tip += QStringLiteral("\r\n");
        tip += QStringLiteral("\r\n") + entry.example;
    }
    return tip;
}
