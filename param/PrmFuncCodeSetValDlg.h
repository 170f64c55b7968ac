// The value entry dialog: edits the value of one parameter entry with an edit
// box and a spin control, and reads the entry from, or writes it to, the
// drive of the view's drive box at once. The two drive buttons leave the
// document alone; the chart page takes the value into the document when the
// dialog ends with OK.
//
// The rules of the edit box and the spin are pure functions of the entry, so
// they can be checked without a window.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class CPrmChartHost;
class CPrmDataSet;
class CPrmEditDoc;
struct SPrdPara_Entry;

namespace Ui {
class D30724;
}

class CPrmFuncCodeSetValDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 30724;

    // The drive calls of Read and Write: the library's own, unless a test
    // wraps them to watch each station opened and closed.
    struct LinkCalls {
        short (*openStation)(int station, int* handle);
        short (*readPara)(int station, int group, int number, int count, const void* dataTypes, void* reply,
                          int* values);
        short (*writePara)(int station, int group, int number, int count, const void* dataTypes, void* reply,
                           const int* values);
        short (*checkReply)(const void* reply);
        short (*closeStation)(int handle);
    };
    static LinkCalls& DriveCalls();
    static LinkCalls LibraryCalls();

    // The outcome of one rule of the edit box or the spin: whether the value
    // is taken, the value, and how many beeps it sounds.
    struct Outcome {
        bool taken = false;
        double value = 0;
        int beeps = 0;
    };

    // `view` gives the station; the set, entry and document are the
    // entry's. None is owned.
    CPrmFuncCodeSetValDlg(QWidget* parent, CPrmChartHost* view, CPrmDataSet* set, SPrdPara_Entry* entry,
                          CPrmEditDoc* document);
    ~CPrmFuncCodeSetValDlg() override;

    int DoModal() { return exec(); }
    // The text of the edit box and the working value once the dialog ended.
    void GetResult(QString* text, double* value) const;
    double GetWorkingValue() const { return m_dValue; }

    // The value as the entry shows it: "0x%X" of its 32-bit word for a
    // hexadecimal entry, else with the decimals of its value format; numbers
    // in the C locale.
    static QString FormatValue(const SPrdPara_Entry& entry, double value);
    // The value of `text` when the whole text is one: hexadecimal digits,
    // with or without "0x", for a hexadecimal entry; else a decimal number
    // (rounded through the entry's format when it is taken). Any other text
    // ("1x5", "abc", "-", "") is refused and gives 0. The range is not
    // checked here: the rules hold a number to it.
    static bool ParseValue(const SPrdPara_Entry& entry, const QString& text, double* value);
    // `value` as it reads back from FormatValue: what the document takes.
    static double RoundThroughFormat(const SPrdPara_Entry& entry, double value);
    // `value` within minimum..maximum, one beep for a limit hit.
    static Outcome LimitToRange(const SPrdPara_Entry& entry, double value);
    // Leaving the edit box with `text`: refused with a beep for an entry
    // without display format or a text that does not parse, else the parsed
    // value within the range.
    static Outcome LeaveEditRule(const SPrdPara_Entry& entry, const QString& text);
    // One spin notification of `delta` (the up-down control's sign: −1 for
    // its up arrow, which raises the value) with the box showing `text`.
    static Outcome SpinRule(const SPrdPara_Entry& entry, const QString& text, double working, int delta);

    // Buttons 2986 and 2987.
    void OnReadDrive();
    void OnWriteDrive();
    void OnSpinDeltaPos(int delta);
    void OnEditKillFocus();

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the drive box's station, runs `exchange` on it with the calls
    // and closes it again, all as one drive command on a worker; false when
    // the open or the exchange failed. `exchange` holds copies of what it
    // needs: the dialog may be gone when it returns.
    bool WithStation(const std::function<bool(const LinkCalls& calls, int station)>& exchange);
    QString EditText() const;
    void ShowValue(double value);
    static void Beep(int count);

    std::unique_ptr<Ui::D30724> m_ui;
    QString m_strValueText;
    QString m_strCodeLabel;
    CPrmChartHost* m_pView;
    CPrmDataSet* m_pDataSet;
    SPrdPara_Entry* m_pEntry;
    CPrmEditDoc* m_pDocument;
    double m_dValue = 0;
    bool m_bEnding = false;
};
