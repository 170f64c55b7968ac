/*
 * Builds a QLabel whose text serves as the caption.
 */
#include "FormsLabel.h"

CUieFormsLabel::CUieFormsLabel(QWidget* parent) : QLabel(parent) {}
