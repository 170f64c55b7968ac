// Placeholder until the position table's page and view land: a bare view on
// the document, so the kind can be registered and built.
#pragma once

#include "View.h"

class CPosEditView : public CUieView {
    Q_OBJECT
public:
    using CUieView::CUieView;
};
