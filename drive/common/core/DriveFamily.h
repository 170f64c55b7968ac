#pragma once
// The drive family a model code belongs to, which picks the alarm text table:
// the last two decimal digits of the model code (parameter 3.99) name it.
// 70..79 is family 1, 80..89 family 2, anything else (a negative code too)
// family 0.
int DriveFamilyOfModel(int modelCode);
