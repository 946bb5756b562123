#pragma once
// The texts of the busy window: remaining and total times, and the percentage
// done with as many decimals as the speed of the operation makes useful.
#include <cstdint>
#include <string>

namespace orva {

// " for ever" for -1; otherwise the two largest units, each number with a
// leading blank: " 10sec", " 1min 5sec", " 1h 2min", " 1d 1h", " 2y 3d".
std::string BusyTimeText(std::int64_t seconds);

// `value` with exactly `decimals` decimals and at least one integer digit,
// rounded half away from zero after taking 15 significant digits, as the
// formats "##0", "##0.0" ... "##0.00000" do: 0.5 -> "1", 5 -> "5.0".
std::string FormatFixed(double value, int decimals);

// Decimals of the percentage for `percent` done after `elapsed` seconds: the
// slower the operation, the more decimals, so that the number visibly moves.
// 3 when no time has passed yet.
int PercentDecimals(double percent, double elapsed);

}  // namespace orva
