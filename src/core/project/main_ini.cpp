/*
 * Encodes and decodes the recent-projects settings file as a fixed sequence: the entry count, each
 * entry's stored folder and name cut to 16 characters, a marker float, a count of 32-bit values,
 * three zero shorts, a string count, the projects folder, then each entry's full name. Decoding
 * walks the same order and stops at the first read error or a missing marker, keeping what it had.
 * UpdateRecentProjects keeps the list most recent first.
 */
#include "project/main_ini.h"

#include <algorithm>

#include "data/binary_io.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr size_t kFixedNameWidth = 16;
constexpr std::int16_t kValueCount = 2;
constexpr std::int16_t kStringCount = 11;  // the projects folder and ten names

}  // namespace

std::string EncodeMainIni(const MainIni& ini) {
    ByteWriter w;
    // Entries past ten are not stored.
    size_t count = std::min<size_t>(ini.recent.size(), kMaxRecentProjects);
    w.i16(static_cast<std::int16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        w.text16(ini.recent[i].folder);
        w.fixedText(ini.recent[i].name, kFixedNameWidth);
    }
    w.f32(kMainIniMarker);
    w.i16(kValueCount);
    w.i32(ini.toolbarVersion);
    w.i32(ini.secondValue);
    for (int i = 0; i < 3; ++i) w.i16(0);
    w.i16(kStringCount);
    w.text16(ini.projectsFolder);
    for (size_t i = 0; i < count; ++i) w.text16(ini.recent[i].name);
    return w.take();
}

MainIni DecodeMainIni(const std::string& bytes) {
    MainIni ini;
    ByteReader r(bytes);
    try {
        // A negative count reads as none, one above ten as ten.
        int count = std::clamp<int>(r.i16(), 0, kMaxRecentProjects);
        for (int i = 0; i < count; ++i) {
            RecentProject entry;
            entry.folder = FolderFromStored(CleanText(r.text16()));
            entry.name = CleanText(r.fixedText(kFixedNameWidth));
            ini.recent.push_back(entry);
        }
        if (r.f32() != kMainIniMarker) return ini;
        std::int16_t values = r.i16();
        if (values > 0) ini.toolbarVersion = r.i32();
        if (values > 1) ini.secondValue = r.i32();
        // Values beyond the two known ones are read and dropped so the strings behind them are
        // found.
        for (int i = 2; i < values; ++i) r.i32();  // values of a later version
        for (int i = 0; i < 3; ++i) r.i16();
        std::int16_t strings = r.i16();
        if (strings > 0) ini.projectsFolder = FolderFromStored(CleanText(r.text16()));
        // The full names replace the cut 16-character names, one per entry in order.
        if (strings >= 2)
            for (auto& entry : ini.recent) entry.name = CleanText(r.text16());
    } catch (const ReadError&) {
        // Keep what was read before the damage.
    }
    return ini;
}

void UpdateRecentProjects(std::vector<RecentProject>& recent, const std::string& folder,
                          const std::string& name) {
    RecentProject entry{Trim(folder), Trim(name)};
    // Matching trims both sides and ignores case, so "Proj " equals "proj".
    auto same = std::find_if(recent.begin(), recent.end(), [&](const RecentProject& e) {
        return EqualsNoCase(Trim(e.folder), entry.folder) && EqualsNoCase(Trim(e.name), entry.name);
    });
    if (same != recent.end()) recent.erase(same);
    recent.insert(recent.begin(), entry);
    if (recent.size() > kMaxRecentProjects) recent.resize(kMaxRecentProjects);
}

}  // namespace orva
