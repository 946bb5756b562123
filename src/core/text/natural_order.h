#pragma once
// The order in which people read names: runs of digits by their value, so
// "L2" comes before "L10", and letters without regard to case.
#include <string_view>

namespace orva {

// Negative when `a` comes before `b`, positive when after, 0 when they rank
// the same. Runs of ASCII digits compare by value (of any length); other
// characters by their simple lower-case form (letter_case.h), so texts that
// differ only in case or in leading zeros rank the same (a stable sort keeps
// their order). Bytes that are not UTF-8 come after every character, by
// their value.
int NaturalCompare(std::string_view a, std::string_view b);

}  // namespace orva
