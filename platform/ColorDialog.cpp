/*
 * Answers a colour request through the installed answerer if there is one, and otherwise through a
 * modal Qt dialog; a mutex guards the shared answerer.
 */
#include "ColorDialog.h"

#include <QColor>
#include <QColorDialog>

#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
ColorDialogAnswerer g_answerer;
} // namespace

ColorDialogAnswerer setColorDialogAnswerer(ColorDialogAnswerer answerer) {
    std::lock_guard lock(g_mutex);
    std::swap(g_answerer, answerer);
    return answerer;
}

std::optional<COLORREF> showColorDialog(QWidget* owner, COLORREF initial) {
    ColorDialogAnswerer answerer;
    {
        std::lock_guard lock(g_mutex);
        // The copy lets the answerer run after the lock is released, so it may itself install
        // another one without deadlock.
        answerer = g_answerer;
    }
    if (answerer)
        return answerer(initial);
    // Qt's own dialog looks and behaves the same on every desktop.
    QColorDialog dialog(toQColor(initial), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return toColorRef(dialog.selectedColor());
}

} // namespace platform
