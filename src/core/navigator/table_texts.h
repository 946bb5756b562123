#pragma once
// How the list view's tables write lengths and angles, and their unit.
#include <string>

namespace orva {

// What lengths are divided by: the length unit factor, 0 counting as 1.
double DisplayFactor(float lengthFactor);
// " [m]" when lengths show in metres (the factor, 0 counting as 1, is
// exactly 1), else " [ft]".
std::string UnitText(float lengthFactor);
// metres / factor with two decimals ("3.05", "-0.50"), written with a point
// whatever the locale; a value that rounds to zero is "0.00", never "-0.00".
std::string LengthText(float metres, float lengthFactor);
// The shortest decimal text that reads back as the same single-precision
// value: "45", "0.1", "-12.5", "123.456". Where the exponent form is shorter
// it is used, written with "e", a sign and at least two digits ("1e-05",
// "1e+20"); -0 is "0", and the values that are no numbers are "nan", "inf"
// and "-inf".
std::string AngleText(float degrees);

}  // namespace orva
