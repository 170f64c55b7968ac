/*
 * Folds the library's status and out-parameter into one value: a nonzero status becomes −1.
 */
#include "TargetStation.h"

#include "Cindral.h"

int QueryTargetStation(int /*unused*/) {
    short target = 0;
    if (getTargetStation(&target) != 0)
        return -1;
    return target;
}
