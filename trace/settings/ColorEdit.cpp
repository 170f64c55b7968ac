/*
 * Keeps the two colours as members and writes them into the widget's palette together after each
 * change.
 */
#include "ColorEdit.h"

CColorEdit::CColorEdit(QWidget* parent) : QLineEdit(parent), m_background(palette().color(QPalette::Button)) {
    ApplyColors();
}

void CColorEdit::SetBkColor(platform::COLORREF color) {
    m_background = platform::toQColor(color);
    ApplyColors();
}

void CColorEdit::SetReadOnly(bool readOnly) {
    // The white is stored before the colours are applied, and it stays when the field becomes
    // read-only again, until SetBkColor replaces it.
    if (!readOnly)
        m_background = Qt::white;
    setReadOnly(readOnly);
    ApplyColors();
}

void CColorEdit::SetTextColor(platform::COLORREF color) {
    m_text = platform::toQColor(color);
    ApplyColors();
}

void CColorEdit::ApplyColors() {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, m_background);
    colours.setColor(QPalette::Text, m_text);
    setPalette(colours);
    repaint();
}
