// The parameter information window the main window owns: made on first use
// from the kind handed over at start, shown and hidden by its command.
#include "MainFrame.h"

#include "Document.h"
#include "MessageHelpers.h"
#include "View.h"

namespace {

constexpr unsigned kInfoWindowFailedId = 14161;

} // namespace

void CMainFrame::SetInfoWindowKind(CInfoWindowKind kind) {
    m_infoWindowKind = std::move(kind);
}

QWidget* CMainFrame::GetInfoWindow() {
    if (m_infoWindow || !m_infoWindowKind)
        return m_infoWindow;
    m_infoWindow = m_infoWindowKind.create(this);
    if (!m_infoWindow) {
        ShowInfoMessage(kInfoWindowFailedId);
        return nullptr;
    }
    if (m_infoWindowKind.saveRestorePlacement)
        m_infoWindowKind.saveRestorePlacement(m_infoWindow, false);
    return m_infoWindow;
}

void CMainFrame::ToggleInfoWindow() {
    QWidget* window = GetInfoWindow();
    if (!window)
        return;
    window->setVisible(!window->isVisible());
    UpdateCommandStates();
}

void CMainFrame::UpdateInfoWindowCommand(CUieCmdUI& ui) {
    // Only a window that exists can be visible; none is made to answer this.
    const bool visible = m_infoWindow && m_infoWindow->isVisible();
    ui.SetCheck(visible);
    if (visible) {
        ui.Enable(true);
        return;
    }
    const CUieView* view = GetActiveView();
    const CUieDocument* document = view ? view->GetDocument() : nullptr;
    ui.Enable(m_infoWindowKind && m_infoWindowKind.servesDocument && document &&
              m_infoWindowKind.servesDocument(*document));
}
