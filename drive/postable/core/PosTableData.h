// The position table of one drive: 15 points and the two table-wide
// settings (decimals of positions, P2-01; resolution of value 5, P2-42), with
// the field operations the editor uses. Columns 1..9 name the point fields:
// 1 enabled, 2 mode 1, 3 position, 4 speed, 5..7 values 5..7, 8 code, 9 mode 2.
#pragma once

#include <cstdint>

struct SPosTablePoint {
    std::int32_t bModified; // changed by the user since the last write to the drive
    std::int32_t bStatus;   // the drive executes this point (read only, never stored)
    std::int32_t bEnabled;  // 0/1
    std::uint8_t byMode1;   // 0..2 (a drive may report 3)
    std::uint8_t byMode2;   // 0..2
    std::uint8_t byCode;    // 0x00..0xFF
    std::int32_t lPosition; // units of 10^-nDecimals
    std::int32_t lSpeed;    // hundredths, 1..600000
    std::int32_t lValue5;   // 0..65535, hundredths or thousandths (bValue5Milli)
    std::int32_t lValue6;   // tenths, 0..999999
    std::int32_t lValue7;   // tenths, 0..999999
};

constexpr int kPosTablePoints = 15;
constexpr int kPosTableNameBytes = 20;
constexpr int kPosTableDateTimeBytes = 50;
constexpr int kPosTableCommentBytes = 2058;
constexpr int kPosTableMaxDecimals = 5;
constexpr int kPosTableMinSpeed = 1;
constexpr int kPosTableMaxSpeed = 600000;
constexpr int kPosTableMaxValue5 = 65535;
constexpr int kPosTableMaxValue67 = 999999;

// nTransferStatus, nProgressDone and nProgressTotal are shared with the thread
// that shows a running transfer: while one runs, reach them only through
// PosTableRequestStop and PosTableGetProgress.
struct SPosTableData {
    char szName[kPosTableNameBytes];
    char szDateTime[kPosTableDateTimeBytes];
    std::int32_t nDriveType;
    char szComment[kPosTableCommentBytes]; // lines separated by CR LF
    std::int32_t nPointCount;
    std::int32_t nDecimals;
    std::int32_t nTransferStatus; // -31 asks a running transfer to stop
    std::int32_t bValue5Milli;
    std::int32_t nProgressDone; // -1 marks a failed transfer
    std::int32_t nProgressTotal;
    SPosTablePoint Points[kPosTablePoints];
};

// The point a new table and a reset start from.
SPosTablePoint PosTableDefaultPoint();
// A table as a new document holds it: name "0", kind 0, no comment, no date,
// default points, 0 decimals, value 5 in hundredths.
SPosTableData PosTableNewRecord();

short PosTableSetDefaults(SPosTableData* table);
short PosTableClearModified(SPosTableData* table);

// The field of point 0..14 named by column 1..9 (bytes as 0..255); 1 for
// any other point or column.
int PosTableGetField(int point, int column, const SPosTableData* table);
// Stores a field and marks the point modified: column 1 stores value > 0,
// columns 2, 8 and 9 the low byte, the others the value. 1 (nothing
// changed) for a point outside 0..14 or a column outside 1..9, else 0.
short PosTableSetField(int point, int column, int value, SPosTableData* table);

int PosTableGetDecimals(const SPosTableData* table);
// Stores d in 0..5 and returns 1; any other d returns 0 and changes nothing.
int PosTableSetDecimals(int d, SPosTableData* table);
int PosTableGetValue5Milli(const SPosTableData* table);
// Stores v > 0; returns 1.
int PosTableSetValue5Milli(int v, SPosTableData* table);

// szDateTime := the local short date + " - " + the 24-hour time, without commas
// (the file's header separates its fields by commas).
void PosTableStampNow(SPosTableData* table);

// From another thread while a transfer runs: ask it to stop (it returns -31
// at its next check), and read its progress.
void PosTableRequestStop(SPosTableData* table);
void PosTableGetProgress(SPosTableData* table, int* done, int* total);
