#pragma once
// OrvaMain.ini: the recent projects, the toolbar layout version and the
// projects folder, in the binary layout older versions read too.
#include <cstdint>
#include <string>
#include <vector>

namespace orva {

inline constexpr int kMaxRecentProjects = 10;
inline constexpr float kMainIniMarker = 0.3043f;
inline constexpr std::int32_t kToolbarLayoutVersion = 7;

struct RecentProject {
    std::string folder;  // with a trailing '/'
    std::string name;    // base name without extension
    bool operator==(const RecentProject&) const = default;
};

struct MainIni {
    std::vector<RecentProject> recent;  // entry 0 is the most recent
    std::int32_t toolbarVersion = 0;
    std::int32_t secondValue = 0;
    std::string projectsFolder;
};

// The file's bytes. Base names go into the 16-character fields (cut) and,
// in full, into the names group behind the marker.
std::string EncodeMainIni(const MainIni& ini);
// Reads what the bytes hold; a damaged or short file gives what was read
// before the damage. Files written before the marker existed give the
// 16-character names.
MainIni DecodeMainIni(const std::string& bytes);

// Moves (folder, name) to the top of the list: an equal entry (trimmed
// folder and name) moves up, a new one pushes the others down and the
// eleventh falls off.
void UpdateRecentProjects(std::vector<RecentProject>& recent, const std::string& folder,
                          const std::string& name);

}  // namespace orva
