// What the parameter chart page asks of the view that holds it: the commands
// its buttons send, the write options they carry, the rows of the last
// compare it shows, the document it edits and the drive its value entry
// talks to. The page knows its view only
// through this, so it depends neither on the view's class nor on the windows
// around it.
#pragma once

#include <QString>

#include <iterator>

class CPrmEditDoc;

class CPrmChartHost {
public:
    // Commands the page's buttons send.
    static constexpr int kWriteMode0 = 32862;
    static constexpr int kWriteMode1 = 32863;
    static constexpr int kWriteMode2 = 32884;
    static constexpr int kWriteMode3 = 32866;
    static constexpr int kWriteMode4 = 32867;
    static constexpr int kWriteMode5 = 32868;
    static constexpr int kReadDrive = 32864;
    static constexpr int kInitDrive = 32865;
    static constexpr int kFind = 32922;
    static constexpr int kCompare = 32900;

    // The compare table: row r holds the result for entry r + 1.
    static constexpr int kCompareRows = 1510;
    static constexpr int kCompareDifferent = 2;
    struct CompareRow {
        int result = 0; // 0 not compared, 1 same, 2 different
        int spare1 = 0;
        int spare2 = 0;
        QString line1;
        QString line2; // code text, tab, the two value texts
    };

    // The commands of write modes 0..5.
    static constexpr int kWriteCommands[] = {kWriteMode0, kWriteMode1, kWriteMode2,
                                             kWriteMode3, kWriteMode4, kWriteMode5};
    // The command of write mode 0..5 (0 for another mode).
    static int WriteCommandOfMode(int mode) {
        return mode >= 0 && mode < static_cast<int>(std::size(kWriteCommands)) ? kWriteCommands[mode] : 0;
    }

    virtual CPrmEditDoc* GetParamDocument() const = 0;
    // Runs command `id` as the view's own.
    virtual void SendCommand(int id) = 0;
    virtual void SetWriteOptionA(int option) = 0;
    virtual void SetWriteOptionB(int option) = 0;
    // kCompareRows rows, or null.
    virtual CompareRow* GetRowTable() = 0;
    // The model kind of the window's set (which groups the tree lists).
    virtual int GetFileKind() const = 0;
    // The station of the drive box's connection entry: the drive a single
    // parameter is read from or written to.
    virtual int GetConnectionKNo() const = 0;
    // Closes the window that shows the page (Escape).
    virtual void CloseWindow() = 0;

protected:
    ~CPrmChartHost() = default;
};
