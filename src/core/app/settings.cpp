#include "app/settings.h"

#include <cstdlib>

#include "data/binary_io.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kSettingsFile = "orva30.ini";
constexpr std::string_view kMagic = "ORVA3000";
constexpr std::uint64_t kMaxSettingsBytes = 16u << 20;

// Counts written by this version; older files may hold fewer items per group.
constexpr std::int16_t kPathCount = 4;
constexpr std::int16_t kSettingCount = 6;
constexpr std::int16_t kIdentityCount = 3;
constexpr std::int16_t kRecordCount = 1;
constexpr std::int16_t kExtraCount = 3;

constexpr std::int32_t kMirroredFlags =
    kFlagFeet | kFlagAnimatedMessages | kFlagSoundsOff | kFlagMenuHelpOff;

std::string EnvFolder(const char* name) {
    const char* v = std::getenv(name);
    return v ? CleanText(v) : std::string();
}

// The system temporary folder: TMP, then TEMP, then TMPDIR, then /tmp/.
std::string TempFolderFromEnvironment() {
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
        std::string v = EnvFolder(name);
        if (!v.empty()) return WithSlash(v);
    }
    return "/tmp/";
}

std::string StoredFolder(ByteReader& r) {
    return WithSlash(FolderFromStored(CleanText(r.text16())));
}

// The stored folder when it still exists, else the first fallback that does,
// else the current directory.
std::string ExistingFolder(const std::string& stored, const std::string& fallback) {
    if (!stored.empty() && FolderExists(stored)) return stored;
    if (!fallback.empty() && FolderExists(fallback)) return fallback;
    return CurrentFolder();
}

// Items of a group beyond those this version knows are passed over, so that
// a file written by a later version still lines up for the next group.
void SkipTexts(ByteReader& r, int count) {
    for (int i = 0; i < count; ++i) r.raw(r.u16());
}
void SkipInts(ByteReader& r, int count) {
    for (int i = 0; i < count; ++i) r.i32();
}

void ApplyFlags(SettingsStore& s) {
    s.LengthUnitFactor = (s.Flags & kFlagFeet) ? kFeetFactor : 1.0f;
    s.AnimatedMessages = (s.Flags & kFlagAnimatedMessages) != 0;
    s.SoundsOff = (s.Flags & kFlagSoundsOff) != 0;
    s.MenuHelpOff = (s.Flags & kFlagMenuHelpOff) != 0;
}

}  // namespace

std::string EncodeSettingsFile(const SettingsStore& s) {
    std::int32_t flags = s.Flags & ~kMirroredFlags;
    if (s.LengthUnitFactor != 1.0f) flags |= kFlagFeet;
    if (s.AnimatedMessages) flags |= kFlagAnimatedMessages;
    if (s.SoundsOff) flags |= kFlagSoundsOff;
    if (s.MenuHelpOff) flags |= kFlagMenuHelpOff;

    ByteWriter w;
    w.raw(kMagic);
    w.i16(kPathCount);
    for (const std::string* p : {&s.WorkPath, &s.UserDataPath, &s.ThirdPath, &s.FourthPath})
        w.text16(*p);
    w.i16(kSettingCount);
    w.i32(flags);
    for (std::int32_t c : s.Choices) w.i32(c);
    w.i16(kIdentityCount);
    w.text16(s.WorkFile);
    w.text16(s.UserName);
    w.text16(s.UserFirm);
    w.i16(kRecordCount);
    for (size_t i : {1u, 0u})
        w.raw(std::string_view(reinterpret_cast<const char*>(s.StoredRecords[i].data()),
                               s.StoredRecords[i].size()));
    w.i16(kExtraCount);
    w.f32(kSettingsMarker);
    w.f32(s.Tolerances[0]);
    w.f32(s.Tolerances[1]);
    w.i16(0);
    return w.take();
}

bool DecodeSettingsFile(const std::string& bytes, SettingsStore& s, ProgramFolders& folders) {
    if (bytes.size() < kMagic.size() || std::string_view(bytes).substr(0, kMagic.size()) != kMagic)
        return false;
    ByteReader r(bytes);
    // A damaged or cut file keeps everything read up to the damage.
    try {
        r.seek(kMagic.size());
        s.UserName = "User";
        s.UserFirm = "QOR";

        int n = r.i16();
        if (n > 0) s.WorkPath = ExistingFolder(StoredFolder(r), "");
        if (n > 1) {
            s.UserDataPath =
                ExistingFolder(StoredFolder(r), folders.GetProgramFolder(kUserDataFolder));
        }
        s.ThirdPath = n > 2 ? ExistingFolder(StoredFolder(r), s.WorkPath) : s.WorkPath;
        s.FourthPath = n > 3 ? ExistingFolder(StoredFolder(r), s.WorkPath) : s.WorkPath;
        SkipTexts(r, n - kPathCount);

        n = r.i16();
        if (n > 0) {
            s.Flags = r.i32();
            ApplyFlags(s);
        }
        for (int i = 0; i < static_cast<int>(s.Choices.size()); ++i)
            if (n > i + 1) s.Choices[static_cast<size_t>(i)] = r.i32();
        SkipInts(r, n - kSettingCount);

        // Each run starts without a project file: the stored one is passed over.
        n = r.i16();
        if (n > 0) r.text16();
        if (n > 1) s.UserName = CleanText(r.text16());
        if (n > 2) s.UserFirm = CleanText(r.text16());
        SkipTexts(r, n - kIdentityCount);

        n = r.i16();
        if (n == kRecordCount) {
            std::array<std::array<std::uint8_t, 36>, 2> records{};
            for (size_t i : {1u, 0u}) {
                std::string raw = r.raw(records[i].size());
                std::copy(raw.begin(), raw.end(), records[i].begin());
            }
            s.StoredRecords = records;
        }

        // The tolerance values behind the marker are read past, not applied.
        if (r.remaining() > 0) {
            n = r.i16();
            if (n > 2 && r.f32() == kSettingsMarker) {
                r.f32();
                r.f32();
            }
        }
    } catch (const ReadError&) {
    }
    return true;
}

std::string LoadProgramSettings(SettingsStore& s, ProgramFolders& folders,
                                const SettingsLoadSteps& steps) {
    std::string error = folders.CheckProgramFolders();
    if (!error.empty()) return error;

    // Every field starts from its default; the file then overrides what it holds.
    s = SettingsStore{};
    s.OrvaPath = folders.GetProgramFolder(kAppDataFolder);
    s.WorkPath = s.OrvaPath;
    s.UserDataPath = folders.GetProgramFolder(kUserDataFolder);
    s.ThirdPath = s.WorkPath;
    s.FourthPath = s.WorkPath;
    s.TempPath = TempFolderFromEnvironment();

    if (auto bytes = ReadWholeFile(s.OrvaPath + kSettingsFile, kMaxSettingsBytes))
        DecodeSettingsFile(*bytes, s, folders);

    if (steps.loadBaseLists) steps.loadBaseLists();
    if (steps.checkLibraries) steps.checkLibraries();
    return "";
}

bool SaveProgramSettings(const SettingsStore& s) {
    if (s.OrvaPath.empty()) return false;
    return WriteFileAtomic(WithSlash(s.OrvaPath) + kSettingsFile, EncodeSettingsFile(s));
}

}  // namespace orva
