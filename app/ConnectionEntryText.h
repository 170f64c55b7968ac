// How a connection entry is named in the drive lists: "No.%2d[%3s] %s" with
// the entry number, the station text ("BRD" for the broadcast station) and
// the entry's name; and the entry number read back from such a text.
#pragma once

#include "ConnectedSetData.h"

#include <QString>

QString ConnectionEntryText(const CConnectedSetData& list, int entry, const stConnectedSet& record);

// The number after "No." in a list text; 0 when there is none.
int EntryOfConnectionText(const QString& text);
