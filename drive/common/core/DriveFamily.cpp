/*
 * Derives the family from the code modulo 100: 1275 leaves 75, family 1.
 */
#include "DriveFamily.h"

int DriveFamilyOfModel(int modelCode) {
    const int remainder = modelCode % 100;
    if (remainder >= 70 && remainder <= 79)
        return 1;
    if (remainder >= 80 && remainder <= 89)
        return 2;
    return 0;
}
