#pragma once

class QComboBox;

// Widens the combo box's drop-down list to its widest item text, measured in
// the box's own font, plus 20 pixels (20 for an empty box).
void FitComboDropWidth(QComboBox* combo);
