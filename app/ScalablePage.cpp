/*
 * Gives tab pages the same resize handling as the scalable dialog, by passing size changes and
 * control moves to a shared sizer.
 */
#include "ScalablePage.h"

#include "LanguagePack.h"

#include <QResizeEvent>

CUieScalablePage::CUieScalablePage(int templateId, int captionId, QWidget* parent)
    : QWidget(parent), m_templateId(templateId), m_captionId(captionId) {}

// Runs after setupUi, which creates the layout size read here and may set a title of its own that
// the caption has to replace.
void CUieScalablePage::TemplateLoaded() {
    if (m_captionId != 0)
        setWindowTitle(platform::resString(static_cast<unsigned>(m_captionId)));
    m_sizer.TemplateLoaded(size());
}

void CUieScalablePage::MoveControl(int id, unsigned anchor) {
    m_sizer.Move(scalable::FindControl(this, id), anchor);
}

void CUieScalablePage::MoveControlWnd(QWidget* control, unsigned anchor) {
    m_sizer.Move(control, anchor);
}

void CUieScalablePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool hasControls = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
    if (m_sizer.Resized(event->size(), hasControls))
        RepositionControls();
}
