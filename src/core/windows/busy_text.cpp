/*
 * Turns seconds and percentages into the busy window's texts. BusyTimeText picks the two largest
 * units that fit and writes each number through Num. FormatFixed first takes 15 significant digits
 * from scientific notation, then rounds the decimal digit string by hand, using Increment for the
 * carry. PercentDecimals picks the number of decimals from the speed. None of the functions share
 * state.
 */
#include "windows/busy_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orva {
namespace {

// A number as the busy texts write it: a blank where a minus sign would stand.
std::string Num(std::int64_t n) {
    // Non-negative numbers get a leading blank, so 5 gives " 5" and -5 gives "-5".
    return (n >= 0 ? " " : "") + std::to_string(n);
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
    // Carries from the last digit: "129" becomes "130", and "99" becomes "00" and then gains a
    // leading '1', giving "100".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string BusyTimeText(std::int64_t t) {
    constexpr std::int64_t kMinute = 60, kHour = 3600, kDay = 86400, kYear = 31536000;
    // -1 is the value BusyRemaining returns for an estimate beyond its range.
    if (t == -1) return " for ever";
    if (t < kMinute) return Num(t) + "sec";
    // Remainders are truncated, not rounded: 125 gives " 2min 5sec".
    if (t < kHour) return Num(t / kMinute) + "min" + Num(t % kMinute) + "sec";
    if (t < kDay) return Num(t / kHour) + "h" + Num(t % kHour / kMinute) + "min";
    if (t < kYear) return Num(t / kDay) + "d" + Num(t % kDay / kHour) + "h";
    return Num(t / kYear) + "y" + Num(t % kYear / kDay) + "d";
}

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%f", value);
        return buf;
    }
    // 15 significant digits first, so that 28.499999999999996 counts as 28.5.
    char buf[40];
    // The magnitude as "d.dddddddddddddde±xx": buf[0] and the 14 digits after the point make the
    // 15 significant digits, and the sign is restored at the end.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits(1, buf[0]);
    digits.append(buf + 2, 14);
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // value = digits x 10^shift; scaled to whole units of the last decimal.
    int shift = exponent - 14 + decimals;
    if (shift >= 0) {
        digits.append(static_cast<size_t>(shift), '0');
    } else if (-shift > static_cast<int>(digits.size())) {
        digits = "0";
    } else {
        size_t keep = digits.size() - static_cast<size_t>(-shift);
        bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (digits.empty()) digits = "0";
        if (up) Increment(digits);
    }
    // Leading zeros go but one digit stays. Padding to decimals+1 digits then guarantees an
    // integer digit: "5" with 2 decimals becomes "005" and then "0.05".
    size_t firstNonZero = digits.find_first_not_of('0');
    digits.erase(0, std::min(firstNonZero, digits.size() - 1));
    if (digits.size() < static_cast<size_t>(decimals) + 1)
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
    // A result made only of zeros gets no minus sign, so -0.0001 with 2 decimals gives "0.00".
    bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + digits;
}

// Example: 50 percent after 100 seconds is 0.5 percent per second, which gives 1 decimal.
int PercentDecimals(double percent, double elapsed) {
    if (elapsed == 0) return 3;
    double speed = percent / elapsed;  // percent per second
    if (speed > 1) return 0;
    if (speed > 0.1) return 1;
    if (speed > 0.01) return 2;
    if (speed > 0.001) return 3;
    if (speed > 0.0001) return 4;
    return 5;
}

}  // namespace orva
