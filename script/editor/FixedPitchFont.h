// The fixed-pitch face of the script windows: the face the caller prefers
// when it is installed, else a fixed-pitch face setup installs, else the
// system's fixed font. Never a proportional face.
#pragma once

#include <QString>

QString FixedPitchFamily(const QString& preferred);
