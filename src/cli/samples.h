#pragma once
#include <string>

namespace orva::cli {

// Writes a sample project: a shoebox hall of width x length x height metres
// with loudspeakers on the stage wall, an audience area over the floor and a
// few listener seats. Its speaker-model book names files in the
// installation's database folder `speakers`. Returns
// false when a file could not be written.
bool WriteShoeboxSample(const std::string& folder, const std::string& baseName,
                        const std::string& hallName, float width, float length, float height,
                        int loudspeakers, const std::string& speakers);

}  // namespace orva::cli
