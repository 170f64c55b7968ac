#pragma once

class QComboBox;

// Widens the combo box's drop-down list to its widest item text, measured in
// the box's own font, plus `margin` pixels (the margin alone for an empty box).
void FitComboDropWidth(QComboBox* combo, int margin = 20);
