#include "FixedPitchFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {
// Only a face that is really installed: fontconfig would answer any name
// with a substitute, which may be proportional.
bool Installed(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}
} // namespace

QString FixedPitchFamily(const QString& preferred) {
    if (Installed(preferred))
        return preferred;
    const QString fallback = QStringLiteral("DejaVu Sans Mono");
    if (Installed(fallback))
        return fallback;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}
