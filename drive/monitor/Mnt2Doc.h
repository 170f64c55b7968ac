#pragma once
// The drive monitor's document; its view hosts the monitor sheet.
#include "PollWindowDoc.h"

class CMnt2Doc : public CPollWindowDoc {
    Q_OBJECT
};
