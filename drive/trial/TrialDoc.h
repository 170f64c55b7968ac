#pragma once
// The trial-run document; its view hosts the trial page, which talks to the drive.
#include "PollWindowDoc.h"

class CTrialDoc : public CPollWindowDoc {
    Q_OBJECT
};
