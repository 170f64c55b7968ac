// What the position table page needs from its view: the table it edits, the
// document's modified flag, the drive transfers and the drive of the view.
#pragma once

#include "PosTableData.h"

class CPosEditHost {
public:
    virtual ~CPosEditHost() = default;
    virtual SPosTableData* PosTable() = 0;
    virtual void SetPosTableModified() = 0;
    // 0 or the transfer's failure code (-31 when cancelled).
    virtual int ReadPosTable(int station) = 0;
    virtual int WritePosTable(int station, bool writeAll) = 0;
    // The station of the drive the view talks to.
    virtual int PosTableStation() const = 0;
};
