// What the compare windows (the source dialog, the tabbed compare page and
// the result window) ask of the parameter view whose set they compare: its
// set and drive, the compare table the chart page reads, and a word when that
// table changed. They know the view only through this.
#pragma once

#include "PrmChartHost.h"

class CPrmDataSet;
class QWidget;

class CPrmCompareHost {
public:
    // The view as a widget: the windows watch it to know when it went.
    virtual QWidget* CompareHostWidget() = 0;
    // The window the result window belongs to (the document's window).
    virtual QWidget* CompareOwnerWindow() const = 0;
    virtual CPrmDataSet* GetDataSet() const = 0;
    // The connection entry selected in the view's drive box.
    virtual int GetConnectionEntry() const = 0;
    // The station of that entry.
    virtual int GetConnectionKNo() const = 0;
    // CPrmChartHost::kCompareRows rows, or null.
    virtual CPrmChartHost::CompareRow* GetRowTable() = 0;
    // The compare table holds new results: the chart page shows them.
    virtual void CompareRowsChanged() = 0;

protected:
    ~CPrmCompareHost() = default;
};
