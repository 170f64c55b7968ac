// The one way the program asks for a colour: Qt's own colour dialog, with
// COLORREF numbers in and out. Tests install an answerer that receives each
// request instead of the user, so no test waits on the modal dialog.
#pragma once

#include "ColorRef.h"

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// Given the colour the dialog opens with; returns the chosen colour, or
// nothing when the user cancelled.
using ColorDialogAnswerer = std::function<std::optional<COLORREF>(COLORREF initial)>;

// Replaces the user for every following request; an empty function restores
// the real dialog. Returns the previous answerer.
ColorDialogAnswerer setColorDialogAnswerer(ColorDialogAnswerer answerer);

// Shows the dialog modally over `owner` (may be null), opened on `initial`.
std::optional<COLORREF> showColorDialog(QWidget* owner, COLORREF initial);

} // namespace platform
