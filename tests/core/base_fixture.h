#pragma once
// Base files as the database programs write them: the 30-byte header with
// the book's code, then one record of the given layout.
#include <string>

#include "data/base_records.h"
#include "data/field_io.h"
#include "data_fixture.h"

namespace orva::testing {

template <class Record>
std::string RecordBytes(const Record& r) {
    OutputStream out = OutputStream::ToMemory();
    WriteRecord(out, r);
    return out.bytes();
}

template <class Record>
std::string BaseFileBytes(const std::string& code, std::int16_t version, const Record& r) {
    return HeaderBytes(code, version, 0, LayoutSize<Record>()) + RecordBytes(r);
}

// A speaker model whose texts and first values show where they came from.
inline SpeakerModelBase Horn(const std::string& name, float first = 1.5f) {
    SpeakerModelBase r;
    r.name = name;
    r.firm = "ACME Sound";
    r.description = "Horn " + name;
    r.parameters[0] = first;
    r.angles[7] = 4500;
    r.block[100] = 0xAB;
    return r;
}

inline WallBase Wall(const std::string& name, float absorption) {
    WallBase r;
    r.name = name;
    r.description = name + " wall";
    r.absorption.fill(absorption);
    return r;
}

inline PatternBase Pattern(const std::string& name, std::uint8_t fill) {
    PatternBase r;
    r.name = name;
    r.data.fill(fill);
    return r;
}

}  // namespace orva::testing
