/*
 * Turns version 0 base records into current ones and builds the built-in default records. Each
 * Convert first resets its output to a default-constructed record, so fields the old layout lacks,
 * such as the speaker extension or the wall firm, stay empty or zero.
 */
#include "data/base_records.h"

#include <algorithm>

#include "data/book_files.h"
#include "data/defaults.h"
#include "data/kinds.h"

namespace orva {

void Convert(const SpeakerModelBaseV0& v, SpeakerModelBase& out) {
    out = SpeakerModelBase{};
    out.name = v.name.clean();
    out.firm = v.firm.clean();
    out.description = v.description.clean();
    out.kindFlags = v.kindFlags;
    out.parameters = v.parameters;
    out.angles = v.angles;
    out.block = v.block;
}

void Convert(const PatternBaseV0& v, PatternBase& out) {
    out = PatternBase{};
    out.name = v.name.clean();
    out.data = v.data;
}

void Convert(const WallBaseV0& v, WallBase& out) {
    out = WallBase{};
    out.name = v.name.clean();
    out.description = v.description.clean();
    out.kindFlags = v.kindFlags;
    out.absorption = v.absorption;
    // The 198-byte old block fills the start of the 670-byte current block; the rest stays zero.
    std::copy(v.block.begin(), v.block.end(), out.block.begin());
}

SpeakerModelBase DefaultSpeakerModelBase() {
    SpeakerModelBase b;
    b.name = DefaultBookName(kKindHornBook);
    b.firm = DefaultBaseFirm(kKindHornBook);
    b.description = " Default Data";
    b.parameters[0] = 90.0f;
    b.parameters[1] = 8.0f;
    b.parameters[2] = 12.0f;
    b.parameters[3] = 100.0f;
    b.angles.fill(18000);
    return b;
}

PatternBase DefaultPatternBase() {
    PatternBase b;
    b.name = DefaultBookName(kKindHornBook);
    return b;
}

WallBase DefaultWallBase() {
    WallBase b;
    b.name = DefaultBookName(kKindWallBook);
    b.description = DefaultBaseFirm(kKindWallBook);
    // Bands 1..21 are the ones in use, as everywhere per band.
    std::fill(b.absorption.begin() + 1, b.absorption.end(), 1.0f);
    return b;
}

}  // namespace orva
