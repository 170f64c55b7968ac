#pragma once
// The multi-drive monitor's document; its view hosts the monitor page.
#include "PollWindowDoc.h"

class CMultiMonitorDoc : public CPollWindowDoc {
    Q_OBJECT
};
