// The script page's pictures: its buttons' bitmaps, the status lamps lit,
// dark, showing an error or none, and the online button online or offline.
#pragma once

#include <QPixmap>
#include <QString>

inline constexpr int kScriptLampLit = 10386;
inline constexpr int kScriptLampDark = 10384;
inline constexpr int kScriptLampError = 10387;
inline constexpr int kScriptLampNoError = 10388;
inline constexpr int kScriptOnlineBitmap = 574;
inline constexpr int kScriptOfflineBitmap = 561;

// Bitmap `id` of the page's or the program's images.
inline QPixmap ScriptPageBitmap(int id) {
    return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(id));
}
