// The line style dialog: edits the colour, pen style and width of one line
// of the trace display. OK writes the three into the caller's record;
// Cancel leaves it as it was. Only a solid line may be wider than 1 pixel.
#pragma once

#include "ColorRef.h"

#include <QDialog>

#include <memory>

namespace Ui {
class D333;
}

struct TraceLineStyle;

class CTraceLineColorDlg : public QDialog {
    Q_OBJECT
public:
    // `record` may be null: the dialog then edits a solid black 1-pixel line
    // and writes nothing.
    CTraceLineColorDlg(QWidget* parent, TraceLineStyle* record);
    ~CTraceLineColorDlg() override;

    int DoModal() { return exec(); }

    void accept() override;

private:
    void OnInitDialog();
    void OnColorClicked();
    void OnStyleChanged(int item);
    void OnWidthChanged(int item);
    void EnableWidth(bool enable);

    std::unique_ptr<Ui::D333> m_ui;
    int m_penStyle = 0;
    platform::COLORREF m_color = 0;
    int m_width = 1;
    TraceLineStyle* m_record;
};
