/*
 * Adds, finds and strips a one-character mark at a title's end; stripping takes a single mark, so
 * "a**" becomes "a*".
 */
#include "TitleMarker.h"

namespace platform {

QString WithTitleMarker(const QString& title) {
    return title + kTitleMarker;
}

QString WithoutTitleMarker(const QString& title) {
    return HasTitleMarker(title) ? title.chopped(1) : title;
}

bool HasTitleMarker(const QString& title) {
    return title.endsWith(kTitleMarker);
}

} // namespace platform
