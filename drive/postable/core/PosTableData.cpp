/*
 * Creates a position table, reads and changes its fields by column number, and carries the stop
 * request and progress between threads. The functions work on a plain struct without a lock; just
 * the transfer fields go through atomic references. An edit through PosTableSetField leaves a
 * modified mark, which PosTableClearModified or a return to the defaults removes.
 */
#include "PosTableData.h"

#include "TextUtil.h"

#include <QDateTime>
#include <QLocale>

#include <atomic>
#include <cstring>

SPosTablePoint PosTableDefaultPoint() {
    // Starts zeroed, so fields not set below, the modified mark included, are 0. Speed needs its
    // own value because 0 lies below its minimum.
    SPosTablePoint point{};
    point.bEnabled = 1;
    point.byCode = 0xFF;
    point.lSpeed = kPosTableMinSpeed;
    return point;
}

SPosTableData PosTableNewRecord() {
    SPosTableData table{};
    std::strcpy(table.szName, "0");
    table.nPointCount = kPosTablePoints;
    PosTableSetDefaults(&table);
    return table;
}

// Replaces the points alone; name, date, comment, decimals and the value 5 resolution stay as they
// are.
short PosTableSetDefaults(SPosTableData* table) {
    for (SPosTablePoint& point : table->Points)
        point = PosTableDefaultPoint();
    return 0;
}

short PosTableClearModified(SPosTableData* table) {
    for (SPosTablePoint& point : table->Points)
        point.bModified = 0;
    return 0;
}

namespace {

bool InRange(int point, int column) {
    return point >= 0 && point < kPosTablePoints && column >= 1 && column <= 9;
}

} // namespace

int PosTableGetField(int point, int column, const SPosTableData* table) {
    if (!InRange(point, column))
        return 1;
    const SPosTablePoint& p = table->Points[point];
    switch (column) {
    case 1:
        return p.bEnabled;
    case 2:
        return p.byMode1;
    case 3:
        return p.lPosition;
    case 4:
        return p.lSpeed;
    case 5:
        return p.lValue5;
    case 6:
        return p.lValue6;
    case 7:
        return p.lValue7;
    case 8:
        return p.byCode;
    // InRange has already limited the column to 1..9, so this can be nothing but column 9.
    default:
        return p.byMode2;
    }
}

short PosTableSetField(int point, int column, int value, SPosTableData* table) {
    if (!InRange(point, column))
        return 1;
    SPosTablePoint& p = table->Points[point];
    // Keeps the low 8 bits without a range check: 256 becomes 0 and -1 becomes 255. Callers must
    // bring values into range first.
    const auto lowByte = static_cast<std::uint8_t>(value & 0xFF);
    switch (column) {
    case 1:
        p.bEnabled = value > 0 ? 1 : 0;
        break;
    case 2:
        p.byMode1 = lowByte;
        break;
    case 3:
        p.lPosition = value;
        break;
    case 4:
        p.lSpeed = value;
        break;
    case 5:
        p.lValue5 = value;
        break;
    case 6:
        p.lValue6 = value;
        break;
    case 7:
        p.lValue7 = value;
        break;
    case 8:
        p.byCode = lowByte;
        break;
    default:
        p.byMode2 = lowByte;
        break;
    }
    // Set even when the new value equals the old one.
    p.bModified = 1;
    return 0;
}

int PosTableGetDecimals(const SPosTableData* table) {
    return table->nDecimals;
}

// Success is 1 here but 0 in PosTableSetField. Stored positions are not rescaled: raw 1500 means
// 1.500 with 3 decimals and 15.00 with 2. No point is marked modified.
int PosTableSetDecimals(int d, SPosTableData* table) {
    if (d < 0 || d > kPosTableMaxDecimals)
        return 0;
    table->nDecimals = d;
    return 1;
}

int PosTableGetValue5Milli(const SPosTableData* table) {
    return table->bValue5Milli;
}

// Raw values stay as they are, so 1500 changes its meaning from 15.00 to 1.500 when this is
// switched on.
int PosTableSetValue5Milli(int v, SPosTableData* table) {
    table->bValue5Milli = v > 0 ? 1 : 0;
    return 1;
}

void PosTableStampNow(SPosTableData* table) {
    const QDateTime now = QDateTime::currentDateTime();
    QString stamp = QLocale::system().toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" - ") +
                    now.time().toString(QStringLiteral("HH:mm:ss"));
    stamp.replace(QLatin1Char(','), QLatin1Char(' '));
    cindral::CopyToBuffer(stamp.toStdString(), table->szDateTime, sizeof table->szDateTime);
}

void PosTableRequestStop(SPosTableData* table) {
    // The field is a plain integer, so the struct can still be copied whole; the atomic access is
    // made at each use instead.
    std::atomic_ref<std::int32_t>(table->nTransferStatus).store(-31);
}

// The two loads are separate, so a running transfer may change one counter between them.
void PosTableGetProgress(SPosTableData* table, int* done, int* total) {
    *done = std::atomic_ref<std::int32_t>(table->nProgressDone).load();
    *total = std::atomic_ref<std::int32_t>(table->nProgressTotal).load();
}
