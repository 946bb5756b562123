/*
 * Formats lengths and angles with std::to_chars, so the output does not depend on the locale;
 * lengths are first divided by the display factor.
 */
#include "navigator/table_texts.h"

#include <array>
#include <charconv>

namespace orva {

double DisplayFactor(float lengthFactor) {
    return lengthFactor == 0.0f ? 1.0 : static_cast<double>(lengthFactor);
}

std::string UnitText(float lengthFactor) {
    return DisplayFactor(lengthFactor) == 1.0 ? " [m]" : " [ft]";
}

std::string LengthText(float metres, float lengthFactor) {
    // Example: 3.048 m with a factor of 0.3048 gives "10.00".
    double value = static_cast<double>(metres) / DisplayFactor(lengthFactor);
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 2);
    std::string text = error == std::errc() ? std::string(buffer.data(), end) : "!ERROR!";
    // A small negative value such as -0.004 formats as "-0.00", which is shown as zero.
    if (text == "-0.00") text = "0.00";
    return text;
}

std::string AngleText(float degrees) {
    // -0 compares equal to 0, so this stores positive zero and to_chars writes "0".
    if (degrees == 0.0f) degrees = 0.0f;  // -0 as 0
    std::array<char, 32> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), degrees);
    return error == std::errc() ? std::string(buffer.data(), end) : "!ERROR!";
}

}  // namespace orva
