// A typed number taken from a line edit, as a person meets a refusal.
#pragma once

#include "NumberText.h"

class QLineEdit;

// ReadTypedNumber of the text of `edit`. A text that is no such number beeps and
// stays in the edit, focused and selected to be corrected; nothing may then
// be sent or stored.
std::optional<double> TakeTypedNumber(QLineEdit* edit, const NumberField& field);
