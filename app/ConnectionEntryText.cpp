/*
 * Builds and parses the list text of a connection entry; both functions depend on the same "No."
 * prefix and opening bracket.
 */
#include "ConnectionEntryText.h"

QString ConnectionEntryText(const CConnectedSetData& list, int entry, const stConnectedSet& record) {
    char station[8] = {};
    list.getStringOfIDNumber(record.station, station);
    return QString::asprintf("No.%2d[%3s] ", entry, station) + QString::fromUtf8(record.name);
}

int EntryOfConnectionText(const QString& text) {
    if (!text.startsWith(QLatin1String("No.")))
        return 0;
    bool ok = false;
    // "No. 7[  3] X" has its bracket at index 5, so two characters, " 7", are taken and give 7.
    const int entry = text.mid(3, text.indexOf(QLatin1Char('[')) - 3).trimmed().toInt(&ok);
    return ok ? entry : 0;
}
