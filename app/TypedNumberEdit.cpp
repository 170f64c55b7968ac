/*
 * Hands on a number read from a line edit, or leaves the refused text selected so that typing
 * replaces it.
 */
#include "TypedNumberEdit.h"

#include "Beep.h"

#include <QLineEdit>

std::optional<double> TakeTypedNumber(QLineEdit* edit, const NumberField& field) {
    const std::optional<double> value = ReadTypedNumber(edit->text(), field);
    if (!value) {
        platform::beep();
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
    return value;
}
