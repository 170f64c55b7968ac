// The editor page of a position table: the 15 points in a grid, a panel of
// edit boxes and radios for the current point, editing in place in the grid,
// resets of a cell or a point from a popup, and the buttons that read the
// table from the drive, write it, send the table's drive command and change
// the table's two settings.
#pragma once

#include "CommandTarget.h"
#include "ScalablePage.h"

#include <QMenu>
#include <QPointer>

#include <memory>

class CPosEditHost;
class CUieFlexGrid;
class QLineEdit;

struct SPosTableData;

namespace Ui {
class D30728;
}

class CPosEditDlg : public CUieScalablePage, public CUieCmdTarget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 30728;
    static constexpr int kCmdRefresh = 11000;
    static constexpr int kCmdRead = 2942;
    static constexpr int kCmdWrite = 2943;
    static constexpr int kCmdDriveCommand = 2944;
    static constexpr int kCmdSettings = 2946;
    static constexpr int kCmdResetCell = 11008;
    static constexpr int kCmdResetPoint = 11419;
    static constexpr int kPositionCommand = 34;
    // OLE colours (0x00BBGGRR).
    static constexpr unsigned kBlue = 0xFF0000;
    static constexpr unsigned kRed = 0x0000FF;
    static constexpr unsigned kGrey = 0xC8C8C8;
    static constexpr unsigned kWhite = 0xFFFFFF;

    explicit CPosEditDlg(CPosEditHost& host, QWidget* parent = nullptr);
    ~CPosEditDlg() override;

    bool OnCmdMsg(int id) override;

    // Stores a field of a point; an equal value changes nothing, another one
    // marks the document modified and paints the cell red.
    void SetPointField(int point, int column, int value);
    // Converts a typed text for column 3..8 and stores it; a text that is no
    // number of the column (empty too) changes nothing and gives false.
    bool ApplyFieldText(int point, int column, const QString& text);
    // Applies the in-place editor that is open, or the panel box that has the
    // focus, as its focus loss would: commands from a menu or a key leave the
    // focus there. False when its text was refused: the command stops.
    bool ApplyPendingEdit();
    // The view goes: no focus loss while the windows are torn down may reach
    // it any more.
    void DetachHost();

    int CurrentPoint() const { return m_currentPoint; }
    CUieFlexGrid* Grid() const;
    QLineEdit* InPlaceEdit() const;
    QMenu* Popup() const { return m_popup; }

protected:
    void RepositionControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SPosTableData& Table() const;
    void LayoutGrid();
    void FillGrid();
    void UpdatePointPanel();
    void ShowDefaultPanel();
    void Refresh();
    void PaintCellFore(int row, int col, unsigned color);
    void PaintCellBack(int row, int col, unsigned color);
    void PaintColumn(int col, unsigned color);
    // The panel box of column 3..8.
    QLineEdit* PanelBox(int column) const;
    int PanelColumn(const QObject* box) const;

    void OnRowColChange();
    void OnMouseDown(short button, short shift, float x, float y);
    void OpenPopup(int row, int col, const QPoint& globalPosition);
    void OnDblClick();
    bool ApplyInPlaceEdit();
    // ApplyFieldText of the box's text; a refused text beeps and stays
    // selected in the box.
    bool ApplyBoxText(QLineEdit& box, int point, int column);
    void ResetCell();
    void ResetPoint();
    void ApplyResetStep(int point, int column, int value, const char* text);
    void OnRead();
    void OnWrite();
    void OnDriveCommand();
    void OnSettings();

    std::unique_ptr<Ui::D30728> m_ui;
    CPosEditHost& m_host;
    QPointer<QMenu> m_popup;
    int m_currentPoint = 0;
    int m_editColumn = 3;
    int m_editPoint = 0;
    int m_popupColumn = 1;
    int m_popupPoint = 0;
    bool m_applyingInPlace = false;
};
