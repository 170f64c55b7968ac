// The mark a modified document's title carries. A Linux file name may hold
// "*", so the marker is only ever the title's last character.
#pragma once

#include <QString>

namespace platform {

inline constexpr QChar kTitleMarker = u'*';

QString WithTitleMarker(const QString& title);    // appends the marker
QString WithoutTitleMarker(const QString& title); // removes a trailing marker only
bool HasTitleMarker(const QString& title);

} // namespace platform
