// The document class the parameter document template creates. It behaves as
// CPrmEditDoc; other windows recognise parameter documents by CPrmEditDoc.
#pragma once

#include "PrmEditDoc.h"

class CSdpEditDoc : public CPrmEditDoc {
    Q_OBJECT
public:
    explicit CSdpEditDoc(const OpenRequest& request = {}) : CPrmEditDoc(request) {}
};
