// The status line's text while a real-time capture runs past what its
// buffer holds: the ring keeps the newest half and drops the oldest samples.
#pragma once

#include <QString>

QString OldestSamplesDroppedText();
