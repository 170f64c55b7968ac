// Dialogs whose template has a fixed layout and that are shown in a window
// the user can resize. The dialog keeps the size change of every resize; the
// derived class lists its controls in RepositionControls and moves each one
// by that change according to its anchor code.
#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>

// Anchor codes: the low nibble moves the left and right edges with the width
// change dx, the high nibble the top and bottom edges with the height change
// dy. Codes not listed leave the control where it is.
namespace scalable {

enum Anchor : unsigned {
    kFixed = 0x00,
    kStretchRight = 0x04,   // right += dx
    kFollowRight = 0x05,    // left += dx, right += dx
    kStretchFromMid = 0x06, // left += dx/2, right += dx
    kStretchHalf = 0x08,    // right += dx/2
    kFollowMid = 0x0A,      // left += dx/2, right += dx/2
    kStretchBottom = 0x40,  // bottom += dy
    kFollowBottom = 0x50,   // top += dy, bottom += dy
};

// The rectangle `rect` moved by (dx, dy) as `anchor` says; dx/2 truncates
// toward zero, so a shrink by 3 moves a middle-anchored edge by 1.
QRect AnchoredRect(const QRect& rect, unsigned anchor, int dx, int dy);

// The child control of `parent` named by its numeric id ("c11086"), or null.
QWidget* FindControl(const QWidget* parent, int id);
// The numeric id a control is named by ("c11086" gives 11086); 0 for a control
// not named that way.
int ControlId(const QWidget* control);

// The size bookkeeping shared by the scalable dialog and page: the size the
// controls are laid out for, and the change of the last resize.
class CUieScalableSizer {
public:
    // The template's controls are in place for `size`.
    void TemplateLoaded(QSize size);
    // Records a new size. Returns true when the controls should be moved: the
    // size the controls were laid out for is known and there are controls.
    bool Resized(QSize size, bool hasControls);
    // Moves `control` by the change of the last resize.
    void Move(QWidget* control, unsigned anchor) const;

    QSize PreviousSize() const { return m_previous; }
    QSize CurrentSize() const { return m_current; }

private:
    QSize m_previous{0, 0};
    QSize m_current{0, 0};
    bool m_known = false;
};

} // namespace scalable

class CUieScalableDlg : public QDialog {
    Q_OBJECT
public:
    CUieScalableDlg(int templateId, QWidget* parent = nullptr);

    int TemplateId() const { return m_templateId; }

    // Moves control `id` (or `control`) by the change of the last resize. A
    // missing control is skipped.
    void MoveControl(int id, unsigned anchor);
    void MoveControlWnd(QWidget* control, unsigned anchor);

    QSize PreviousSize() const { return m_sizer.PreviousSize(); }
    QSize CurrentSize() const { return m_sizer.CurrentSize(); }

    // Enter and Esc reach OnOK and OnCancel, which do nothing here: a scalable
    // dialog lives inside another window and is not closed by a key.
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    // Builds the template's controls and records the size they are laid out
    // for; later resizes move them from there.
    template <class Form> void SetupTemplate(Form& form) {
        form.setupUi(this);
        m_sizer.TemplateLoaded(size());
    }

    virtual void OnOK() {}
    virtual void OnCancel() {}
    // Ends the dialog with `result`, bypassing OnOK/OnCancel.
    void EndDialog(int result) { QDialog::done(result); }

    // Calls MoveControl for each control of the derived dialog.
    virtual void RepositionControls() {}

    void resizeEvent(QResizeEvent* event) override;

private:
    int m_templateId;
    scalable::CUieScalableSizer m_sizer;
};
