#pragma once
// The program-wide settings record and its file orva30.ini.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/program_folders.h"

namespace orva {

// BitValue[i] == 2^i as a signed 32-bit value; entry 31 is 0x80000000.
inline constexpr std::array<std::int32_t, 32> BitValue = [] {
    std::array<std::int32_t, 32> t{};
    std::uint32_t v = 1;
    for (auto& e : t) {
        e = static_cast<std::int32_t>(v);
        v <<= 1;
    }
    return t;
}();

inline constexpr std::int32_t kFlagFeet = 0x1;
inline constexpr std::int32_t kFlagAnimatedMessages = 0x4;
inline constexpr std::int32_t kFlagSoundsOff = 0x8;
inline constexpr std::int32_t kFlagMenuHelpOff = 0x10;
inline constexpr float kFeetFactor = 0.3048f;
inline constexpr float kSettingsMarker = 0.123456f;

struct SettingsStore {
    std::string OrvaPath;
    std::string WorkPath;
    std::string UserDataPath;
    std::string ThirdPath;
    std::string FourthPath;
    std::string TempPath;
    std::string WorkFile;
    std::string UserName = "User";
    std::string UserFirm = "QOR";
    std::int32_t Flags = 0;
    float LengthUnitFactor = 1.0f;
    bool AnimatedMessages = false;
    bool SoundsOff = false;
    bool MenuHelpOff = false;
    // Apply behaviour, check behaviour, two module-update choices, temporary files.
    std::array<std::int32_t, 5> Choices{1, 1, 1, 1, 1};
    // Carried through the file unchanged.
    std::array<std::array<std::uint8_t, 36>, 2> StoredRecords{};
    // Read past on loading (each run starts without them); written as held.
    std::array<float, 2> Tolerances{};
};

// Steps of loading that belong to other parts of the program: the base
// folder lists of the books and the library check. Either may be empty.
struct SettingsLoadSteps {
    std::function<void()> loadBaseLists;
    std::function<void()> checkLibraries;
};

// "" on success, else the text to show before the program ends.
std::string LoadProgramSettings(SettingsStore& settings, ProgramFolders& folders,
                                const SettingsLoadSteps& steps = {});
// Writes orva30.ini in settings.OrvaPath. False when it could not be written
// (the previous file is then left as it was).
bool SaveProgramSettings(const SettingsStore& settings);

// The bytes of orva30.ini for `settings`, and reading them back into it
// (used by the two functions above; separate so that they can be tested and fuzzed).
std::string EncodeSettingsFile(const SettingsStore& settings);
// Applies what `bytes` holds to `settings`; returns false for a wrong magic.
// `folders` supplies the "UserData Path" fallback.
bool DecodeSettingsFile(const std::string& bytes, SettingsStore& settings, ProgramFolders& folders);

}  // namespace orva
