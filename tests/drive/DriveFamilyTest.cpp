/*
 * DriveFamilyOfModel, checked by table: last two digits 70 to 79 give 1, 80 to 89 give 2, other
 * endings and the negative codes 0.
 */
#include "DriveFamily.h"

#include <gtest/gtest.h>

TEST(DriveFamilyTest, LastTwoDigitsOfTheModelCodeNameTheFamily) {
    struct Case {
        int modelCode;
        int family;
    };
    const Case cases[] = {{0, 0},    {69, 0},   {70, 1},   {79, 1},  {80, 2},   {89, 2},    {90, 0},
                          {1170, 1}, {2285, 2}, {1299, 0}, {-75, 0}, {-185, 0}, {100070, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(DriveFamilyOfModel(c.modelCode), c.family) << c.modelCode;
}
