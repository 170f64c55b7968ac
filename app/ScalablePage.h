// Pages of a tabbed sheet whose template has a fixed layout: the twin of
// CUieScalableDlg for pages. The page keeps the size change of every resize;
// the derived page lists its controls in RepositionControls and moves each one
// by that change according to its anchor code (scalable::Anchor).
#pragma once

#include "ScalableDlg.h"

#include <QWidget>

class CUieScalablePage : public QWidget {
    Q_OBJECT
public:
    // `captionId` names the string shown on the page's tab; 0 keeps the
    // template's own title.
    CUieScalablePage(int templateId, int captionId, QWidget* parent = nullptr);

    int TemplateId() const { return m_templateId; }
    int CaptionId() const { return m_captionId; }

    void MoveControl(int id, unsigned anchor);
    void MoveControlWnd(QWidget* control, unsigned anchor);

    // The page's tab became the active one; the base does nothing.
    virtual void OnSetActive() {}

    QSize PreviousSize() const { return m_sizer.PreviousSize(); }
    QSize CurrentSize() const { return m_sizer.CurrentSize(); }

protected:
    // Builds the template's controls, sets the tab caption and records the
    // size the controls are laid out for.
    template <class Form> void SetupTemplate(Form& form) {
        form.setupUi(this);
        TemplateLoaded();
    }

    virtual void RepositionControls() {}

    void resizeEvent(QResizeEvent* event) override;

private:
    void TemplateLoaded();

    int m_templateId;
    int m_captionId;
    scalable::CUieScalableSizer m_sizer;
};
