// orva-fuzz-corpus: writes the seed inputs of every fuzz target into
// FOLDER/<target>/, made by the program's own writers (the kind and book
// files of a small project, the settings files, the installation file, the
// folder-list files, the share channels, the lines a module writes, the
// desktop files, a project package), or
// with --check tells whether FOLDER holds exactly those files. The older
// layouts, which the program reads but no longer writes, are written field
// by field from their declarations in data/records_legacy.h. Every seed stays below the fuzz
// runs' 4096 bytes.
#include <dirent.h>
#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/folders.h"
#include "app/font_settings.h"
#include "app/settings.h"
#include "app/version.h"
#include "data/base_lists.h"
#include "data/base_records.h"
#include "data/file_header.h"
#include "data/item_set.h"
#include "data/kind_write.h"
#include "data/records_legacy.h"
#include "modules/module_protocol.h"
#include "modules/share_format.h"
#include "navigator/desk_file.h"
#include "package.h"
#include "platform/files.h"
#include "platform/folder_transaction.h"
#include "platform/ini_file.h"
#include "platform/program_folders.h"
#include "platform/program_output.h"
#include "project/main_ini.h"
#include "project/options_files.h"
#include "project/output_folders.h"
#include "text/paths.h"
#include "text/text.h"
#include "windows/temp_organizer.h"

namespace {

using namespace orva;

// Upper limit on the size of each seed. main checks every seed against it before writing or
// checking anything, and one oversized seed ends the run with exit 1.
constexpr size_t kMaxSeed = 4096;

// target -> seed name -> bytes
using Corpus = std::map<std::string, std::map<std::string, std::string>>;

// ---- the kind files of a small project --------------------------------------

BookEntry Entry(const char* name, const char* baseName) {
    // Each book entry made here has pathIndex 1. SmallProject pushes one folder onto the same
    // book's paths for every entry it adds.
    BookEntry e;
    e.name = name;
    e.baseName = baseName;
    e.kindFlags = 8;  // active
    e.pathIndex = 1;
    return e;
}

// A project of one or a few items per kind, every book with one entry in a
// folder of its own.
ItemSet SmallProject() {
    // s refers into data, so the final return copies the set out before data is destroyed.
    // DefineKind runs for every kind from kFirstKind to kLastKind, the bond kind included, so each
    // kind starts from its defined state before records are added.
    ProjectData data;
    ItemSet& s = data.set(0);
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) DefineKind(s, kind, data.defaults);
    // This relies on DefineKind having given the room kind a first record to name.
    s.rooms[0].hallName = "Seed Hall";
    s.rooms[0].townName = "Seed Town";
    struct BookSeed {
        int kind;
        const char* name;
        const char* baseName;
    };
    // Six book kinds each get one entry and one folder, built from /usr/share/orva/ plus the
    // entry's base name. For example, the wall book gets "Concrete" with folder
    // "/usr/share/orva/concrete/".
    for (auto [kind, name, baseName] :
         {BookSeed{kKindHornBook, "X12", "x12"}, BookSeed{kKindBulbBook, "Spot", "spot"},
          BookSeed{kKindWallBook, "Concrete", "concrete"},
          BookSeed{kKindTapeBook, "Brick", "brick"}, BookSeed{kKindModulatorBook, "Pulse", "pulse"},
          BookSeed{kKindRadiatorBook, "Panel", "panel"}}) {
        // Every kind listed above is a book kind, so BookOf is expected to return that kind's book
        // here.
        Book* book = BookOf(s, kind);
        book->entries.push_back(Entry(name, baseName));
        book->paths.push_back("/usr/share/orva/" + std::string(baseName) + "/");
    }
    // Three vertices P1 to P3 are appended after whatever records DefineKind made. i % 2 gives
    // their y values 1, 0, 1, so the positions are (1,1,0.5), (2,0,0.5) and (3,1,0.5).
    for (int i = 1; i <= 3; ++i) {
        Vertex v = DefaultVertex();
        v.name = "P" + std::to_string(i);
        v.position = {static_cast<float>(i), static_cast<float>(i % 2), 0.5f};
        s.vertices.push_back(v);
    }
    // The edges join the three vertices into a closed triangle: 1 to 2, 2 to 3, and 3 back to 1.
    for (auto [from, to] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 1}}) {
        Edge e = DefaultEdge();
        e.ends = {from, to};
        s.edges.push_back(e);
    }
    Face f = DefaultFace(s.wallBook, data.defaults);
    // The front material names the wall book's "Concrete" entry added above, so the face and the
    // book agree.
    f.frontMaterial = "Concrete";
    f.frontMaterialId = 1;
    f.rimCount = 2;
    f.rim = IdList({1, 2, 3});
    s.faces.push_back(f);
    Loudspeaker l = DefaultLoudspeaker(1, s.hornBook, data.defaults);
    // The model name matches the horn book entry "X12" added above.
    l.model = "X12";
    l.modelId = 1;
    l.position = {1, 2, 3};
    l.inputParameters = IdList({4, 5});
    s.loudspeakers.push_back(l);
    s.areas.push_back(DefaultArea(1));
    s.seats.push_back(DefaultSeat(1));
    s.objects.push_back(DefaultObject(1));
    s.lamps.push_back(DefaultLamp(1));
    s.irEmitters.push_back(DefaultIrEmitter(1));
    return s;
}

// Encodes every record of the kind from index 0 up to UpperBound, as the current writer produces
// them.
std::string KindFile(const ItemSet& s, int kind) {
    return EncodeKindFile(s, kind, 0, UpperBound(s, kind));
}

// ---- older layouts -----------------------------------------------------------

// A file of an older layout: the header as that version wrote it (the book
// versions 1 and 2 with their PathList), then records 0..n.
template <class Old>
std::string OlderFile(const char* code, std::int16_t version, const std::vector<Old>& records,
                      const PathList* paths = nullptr) {
    // The header is filled field by field rather than by the current writer, so older format
    // versions can be produced.
    FileHeader h;
    std::memcpy(h.magic.data(), kProjectMagic, 6);
    std::memcpy(h.code.data(), code, 2);
    h.formatVersion = version;
    // count is one less than the number of records, because records run from 0 to n. The vertex-v0
    // seed passes four records and so stores count 3. An empty vector would store -1.
    h.count = static_cast<std::int32_t>(records.size()) - 1;
    h.recordLength = LayoutSize<Old>();
    if (paths) {
        h.headerType = kHeaderWithPathList;
        // dataStart is counted from 1. The records begin at byte kHeaderSize + PathListSize, and
        // the stored value is that offset plus one, which is why kind_files_fuzz subtracts one
        // before comparing. Without a PathList, dataStart keeps its FileHeader default.
        h.dataStart = static_cast<std::int32_t>(kHeaderSize + 1 + PathListSize(*paths));
    }
    // The header, the optional PathList and then the records are written in that order into one
    // memory stream.
    OutputStream out = OutputStream::ToMemory();
    WriteRecord(out, h);
    if (paths) WritePathList(out, *paths);
    for (const Old& r : records) WriteRecord(out, r);
    return out.bytes();
}

VertexV0 OldVertex(float x) {
    VertexV0 v;
    v.kindFlags = 32;
    v.position = {x, 1, 0};
    v.bondId = 0;
    return v;
}

EdgeV0 OldEdge(std::int16_t from, std::int16_t to) {
    EdgeV0 e;
    e.kindFlags = 32;
    e.ends = {from, to};
    return e;
}

FaceV0 OldFace() {
    FaceV0 f;
    f.kindFlags = 2;
    f.frontMaterial = "Concrete";
    f.frontMaterialId = 1;
    f.rearMaterial = "ABSORBER";
    f.values = {0, 0, 0xFFFFFF, 0xFFFFFF, 0, 3};  // ..., front and rear colour, rim count
    // The fixed rim array repeats vertex 1 after 3, which closes the outline; the rim count of 3
    // sits in values.
    f.rim[0] = 1, f.rim[1] = 2, f.rim[2] = 3, f.rim[3] = 1;
    return f;
}

FaceV1 OldFaceV1() {
    FaceV1 f;
    f.frontMaterial = "Concrete";
    f.frontMaterialId = 1;
    f.rearMaterial = "ABSORBER";
    f.values = {0, 0, 0xFFFFFF, 0xFFFFFF, 0, 2};
    f.rim = IdList({1, 2, 3});
    return f;
}

AudienceAreaV0 OldArea(const char* name) {
    AudienceAreaV0 a;
    a.name = name;
    // Both step counts are 4 over a 4 by 3 rectangle. corners[0] keeps its default, and the other
    // three corners are set around it.
    a.uSteps = a.vSteps = 4;
    a.corners[1] = {4, 0, 0};
    a.corners[2] = {4, 3, 0};
    a.corners[3] = {0, 3, 0};
    return a;
}

SeatV0 OldSeat(const char* name) {
    SeatV0 s;
    s.name = name;
    s.angles = {0, 0, 180};
    // Every band of the seat gets the same factor of 1.
    s.bands.fill(1.0f);
    return s;
}

BookEntryV0 OldBookEntry(const char* name, const char* baseName, const char* folder) {
    BookEntryV0 e;
    e.name = name;
    e.baseName = baseName;
    e.folder = folder;
    return e;
}

BookEntryV1 OldBookEntryV1(const char* name, const char* baseName, std::int16_t pathIndex) {
    BookEntryV1 e;
    e.name = name;
    e.baseName = baseName;
    e.pathIndex = pathIndex;
    return e;
}

// ---- the seeds ---------------------------------------------------------------

// One part of a project_files_fuzz input: tag (kind, 0x80 = upper-case name),
// 16-bit length, bytes.
std::string Part(int kind, const std::string& bytes, bool upperCase = false) {
    // The tag byte is the kind, with 0x80 added when the part stands for an upper-case file name.
    // The length is appended as the two bytes of a uint16 in host byte order, and kMaxSeed keeps
    // every seed well below its 65535 limit.
    std::string part(1, static_cast<char>(kind | (upperCase ? 0x80 : 0)));
    const auto length = static_cast<std::uint16_t>(bytes.size());
    part.append(reinterpret_cast<const char*>(&length), 2);
    return part + bytes;
}

// Four maps, each keyed by seed file name: current item files, current book files, older item
// layouts and older book layouts.
struct KindSeeds {
    std::map<std::string, std::string> items, books, older, olderBooks;
};

// Bond files are never produced. Later lookups use at(), which throws std::out_of_range if a name
// such as "project.frd" is not among the names built here.
KindSeeds MakeKindSeeds() {
    KindSeeds k;
    const ItemSet s = SmallProject();
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        if (kind == kKindBond) continue;
        std::string name = "project.f" + KindCode(kind);
        (IsBookKind(kind) ? k.books : k.items)[name] = KindFile(s, kind);
    }

    // Each older file starts with a default-constructed record 0, followed by the records that
    // carry data.
    k.older["vertex-v0.fvt"] =
        OlderFile<VertexV0>("vt", 0, {VertexV0{}, OldVertex(1), OldVertex(2), OldVertex(3)});
    k.older["edge-v0.fed"] = OlderFile<EdgeV0>("ed", 0, {EdgeV0{}, OldEdge(1, 2), OldEdge(2, 3)});
    k.older["face-v0.ffc"] = OlderFile<FaceV0>("fc", 0, {FaceV0{}, OldFace()});
    k.older["face-v1.ffc"] = OlderFile<FaceV1>("fc", 1, {FaceV1{}, OldFaceV1()});
    const ItemSet& cur = s;
    k.older["loudspeaker-v1.fld"] = OlderFile<LoudspeakerV1>(
        "ld", 1, {LoudspeakerV1{cur.loudspeakers[0]}, LoudspeakerV1{cur.loudspeakers[1]}});
    k.older["area-v0.far"] = OlderFile<AudienceAreaV0>("ar", 0, {OldArea(""), OldArea("A1")});
    k.older["seat-v0.fst"] = OlderFile<SeatV0>("st", 0, {OldSeat(""), OldSeat("1")});
    // The room file has a single record, so its header count is 0.
    k.older["room-rm-v0.frd"] = OlderFile<RoomRecord>("rm", 0, {cur.rooms[0]});

    // Index 0 of the list is empty and index 1 holds a Windows folder. The two entries below point
    // at them through pathIndex 0 and 1.
    const PathList wallFolders{"", "C:\\ORVA\\MATERIAL.KIT\\"};
    k.olderBooks["wall-book-v1.fwm"] = OlderFile<BookEntryV1>(
        "wm", 1,
        {OldBookEntryV1("ABSORBER", "ABSORBER", 0), OldBookEntryV1("Concrete", "concr", 1)},
        &wallFolders);
    // Version 0 keeps each entry's folder in the record (length 212); the
    // third entry shares the second one's folder in another case.
    k.olderBooks["bulb-book-v0.fbl"] =
        OlderFile<BookEntryV0>("bl", 0,
                               {OldBookEntry("SPHERELIGHT", "SPHERE", ""),
                                OldBookEntry("Spot", "spot", "C:\\ORVA\\LSOURCES\\"),
                                OldBookEntry("Flood", "flood", "c:\\orva\\lsources\\")});
    k.olderBooks["horn-book-v0.fhn"] = OlderFile<BookEntryV0>(
        "hn", 0,
        {OldBookEntry("SPHERE", "SPHERE", ""), OldBookEntry("X12", "x12", "D:\\SPEAKERS\\")});
    return k;
}

// A package of a room data file and one wall material, written by the
// packing engine from files of a fixed time, so that it comes out the same
// each time.
bool AddPackageSeeds(Corpus& corpus) {
    // mkdtemp replaces the X characters in pattern in place and returns null when no folder could
    // be made.
    char pattern[] = "/tmp/orva-corpus-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return false;
    const std::string folder = WithSlash(pattern);
    // The project is built again here; AddKindSeeds builds its own copy of the same seeds.
    const KindSeeds k = MakeKindSeeds();
    const std::vector<std::pair<std::string, std::string>> files{
        {"seed.frd", k.items.at("project.frd")}, {"concrete.mat", "concrete"}};
    std::vector<imex::PackFile> members;
    bool ok = true;
    for (const auto& [name, bytes] : files) {
        // Both the access and the modification time of each file are set to the same fixed second.
        // A flags value of 0 makes utimensat follow symbolic links.
        const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        // Once ok is false, the && short-circuits and no further file is written or stamped.
        ok = ok && WriteFileAtomic(folder + name, bytes) &&
             ::utimensat(AT_FDCWD, (folder + name).c_str(), times, 0) == 0;
    }
    // Each member pairs a file in the temporary folder with its path inside the package.
    members.push_back({folder + "seed.frd", "project/seed.frd", "project"});
    members.push_back({folder + "concrete.mat", "Material.kit/concrete.mat", "wall-material"});
    std::string error;
    ok = ok && imex::WritePackage(folder + "seed.shp", "seed", members, error);
    // A package that cannot be read back becomes an empty seed. The temporary folder is removed
    // whether or not the package was written.
    if (ok) corpus["package_fuzz"]["seed.shp"] = ReadWholeFile(folder + "seed.shp").value_or("");
    RemoveTree(folder);
    return ok;
}

// Items and older items feed kind_files_fuzz, and both kinds of book file feed book_files_fuzz.
// Each map key becomes a file name in that target's folder.
void AddKindSeeds(Corpus& corpus) {
    const KindSeeds k = MakeKindSeeds();
    for (const auto& [name, bytes] : k.items) corpus["kind_files_fuzz"][name] = bytes;
    for (const auto& [name, bytes] : k.older) corpus["kind_files_fuzz"][name] = bytes;
    for (const auto& [name, bytes] : k.books) corpus["book_files_fuzz"][name] = bytes;
    for (const auto& [name, bytes] : k.olderBooks) corpus["book_files_fuzz"][name] = bytes;
    // Reading from disk runs the same readers: a few kinds of each group do.
    auto& disk = corpus["kind_files_disk_fuzz"];
    // The disk target gets a few current item files, the wall book, one older item layout of each
    // of two kinds, and two older book layouts.
    for (const char* name : {"project.frd", "project.fvt", "project.ffc", "project.fld"})
        disk[name] = k.items.at(name);
    disk["project.fwm"] = k.books.at("project.fwm");
    for (const char* name : {"face-v0.ffc", "loudspeaker-v1.fld"}) disk[name] = k.older.at(name);
    for (const char* name : {"wall-book-v1.fwm", "bulb-book-v0.fbl"})
        disk[name] = k.olderBooks.at(name);

    // Each project_files_fuzz seed joins several Part records into one input. Some parts set the
    // upper-case flag, so that path is covered too.
    auto& sets = corpus["project_files_fuzz"];
    const auto& i = k.items;
    const auto& b = k.books;
    sets["geometry.set"] =
        Part(kKindRoom, i.at("project.frd")) + Part(kKindVertex, i.at("project.fvt")) +
        Part(kKindEdge, i.at("project.fed")) + Part(kKindFace, i.at("project.ffc")) +
        Part(kKindWallBook, b.at("project.fwm"));
    sets["acoustics.set"] =
        Part(kKindLoudspeaker, i.at("project.fld")) + Part(kKindHornBook, b.at("project.fhn")) +
        Part(kKindArea, i.at("project.far")) + Part(kKindSeat, i.at("project.fst"), true);
    sets["objects.set"] =
        Part(kKindObject, i.at("project.fby")) + Part(kKindLamp, i.at("project.flm"), true) +
        Part(kKindBulbBook, b.at("project.fbl")) + Part(kKindIrEmitter, i.at("project.fdi")) +
        Part(kKindModulatorBook, b.at("project.fmo"), true);
    // This set mixes older item layouts and older book layouts, starting with an upper-case room
    // file.
    sets["older.set"] = Part(kKindRoom, k.older.at("room-rm-v0.frd"), true) +
                        Part(kKindFace, k.older.at("face-v0.ffc")) +
                        Part(kKindLoudspeaker, k.older.at("loudspeaker-v1.fld")) +
                        Part(kKindBulbBook, k.olderBooks.at("bulb-book-v0.fbl")) +
                        Part(kKindHornBook, k.olderBooks.at("horn-book-v0.fhn"));
}

// Like OlderFile, but the header count and dataStart keep their FileHeader defaults, and exactly
// one record follows the header.
template <class Record>
std::string BaseFile(const char* code, std::int16_t version, const Record& r) {
    FileHeader h;
    std::memcpy(h.magic.data(), kProjectMagic, 6);
    std::memcpy(h.code.data(), code, 2);
    h.formatVersion = version;
    h.recordLength = LayoutSize<Record>();
    OutputStream out = OutputStream::ToMemory();
    WriteRecord(out, h);
    WriteRecord(out, r);
    return out.bytes();
}

void AddBaseSeeds(Corpus& corpus) {
    // The speaker-model, lobe and phase records are larger than a fuzz input.
    WallBase wall = DefaultWallBase();
    wall.name = "Concrete";
    wall.absorption.fill(0.02f);
    // The current base version is written by kBaseVersion; the wood seed below is written as
    // version 0 with its older layout.
    corpus["base_files_fuzz"]["concrete.mat"] = BaseFile("wm", kBaseVersion, wall);
    WallBaseV0 old;
    old.name = "Wood";
    corpus["base_files_fuzz"]["wood-v0.mat"] = BaseFile("wm", 0, old);
}

// The settings include a user name outside ASCII, a path with a space, and a length factor that is
// not 1.
void AddSettingsSeeds(Corpus& corpus) {
    SettingsStore settings;
    settings.WorkPath = "/home/user/orva/";
    settings.UserDataPath = "/home/user/orva data/";
    settings.ThirdPath = settings.FourthPath = settings.WorkPath;
    settings.UserName = "Zoë";
    settings.LengthUnitFactor = 0.3048f;
    settings.Flags = 1;
    settings.SoundsOff = true;
    settings.Choices = {1, 0, 1, 2, 1};
    settings.Tolerances = {0.001f, 0.01f};
    corpus["settings_fuzz"]["orva30.ini"] = EncodeSettingsFile(settings);
    FontSpec font{"DejaVu Sans", 10, true, false, true, false, 700};
    corpus["settings_fuzz"]["ORVAFont.ini"] = EncodeFontFile(font);

    // There are two recent entries in the same folder, one with a long project name.
    MainIni ini;
    ini.recent = {{"/home/user/projects/", "Hall"},
                  {"/home/user/projects/", "A project with a rather long name"}};
    ini.toolbarVersion = kToolbarLayoutVersion;
    ini.projectsFolder = "/home/user/projects/";
    corpus["project_ini_fuzz"]["OrvaMain.ini"] = EncodeMainIni(ini);
    OutputFolderTable table;
    // The output folder list starts from the defaults of the Advanced column.
    DefaultOutputFolders(table, DefaultColumn::Advanced);
    corpus["project_ini_fuzz"]["hall.ini"] = EncodeOutputFolderList(table);
    corpus["project_ini_fuzz"]["ORVASubF.ini"] =
        EncodeOutputFolderNames(DefaultOutputFolderNames());

    // The values use the "~", "$HOME" and "${HOME}" forms, which installation_fuzz expands to
    // per-user folders under its private HOME.
    IniFile installation;
    installation.set(kRegistryKey, "Tools Path", "~/tools");
    installation.set(kRegistryKey, "AppData Path", "$HOME/appdata");
    installation.set(kRegistryKey, "Program Path", "/");
    installation.set(kRegistryKey, "UserData Path", "${HOME}/orva");
    installation.set(kMembrixKey, "Program Path", "/usr/bin");
    installation.set(kZldViewerKey, "Program Path", "~");
    corpus["installation_fuzz"]["registry.ini"] = installation.Serialize();
    // As written by hand or on Windows: a byte-order mark, CR LF, comments,
    // names in other cases, quotes, a key twice, a command line.
    corpus["installation_fuzz"]["by-hand.ini"] =
        "\xEF\xBB\xBF; installation\r\n"
        "[software\\klir\\orva 4.0]\r\n"
        "tools path = \"~/my tools\"\r\n"
        "Tools Path=/ignored\r\n"
        "# AppData Path=/x\r\n"
        "[Modules]\r\n"
        "Room_Class=\"/opt/orva/bin/orva-module\" --class Room_Class\r\n";
}

// A Registry that answers only the AppData Path under kRegistryKey, with the folder given, and
// nullopt for every other key or name. This makes ProgramFolders read and write its lists in that
// folder alone.
class FolderRegistry : public Registry {
  public:
    explicit FolderRegistry(std::string appData) : appData_(std::move(appData)) {}
    std::optional<std::string> value(const std::string& key,
                                     const std::string& name) const override {
        if (key == kRegistryKey && name == "AppData Path") return appData_;
        return std::nullopt;
    }

  private:
    std::string appData_;
};

// The folder-list files as the program writes and repairs them, in a
// throw-away AppData folder. The folders named are on every Linux system.
bool AddFolderListSeeds(Corpus& corpus) {
    // TMPDIR is used when it is set and not empty, and /tmp otherwise.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = WithSlash(tmp && *tmp ? tmp : "/tmp") + "orva-corpus-XXXXXX";
    // mkdtemp writes the folder name into the string's own buffer, so appData below holds the real
    // name.
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    const std::string appData = pattern + "/";
    FolderRegistry registry(appData);
    ProgramFolders folders(registry);
    auto& seeds = corpus["folder_lists_fuzz"];

    // Database folders 1 and 2 differ only in their flags and folder, so the two seeds cover both
    // auto-update answers.
    SetDatabaseFolder(folders, 1, kDirWriteAutoUpdate | kDirAutoUpdateYes, "/usr/");
    SetDatabaseFolder(folders, 2, kDirWriteAutoUpdate, "/");
    // The text holds CR LF line ends, a Windows path, a path containing "$", the root and an empty
    // line.
    const std::string handWritten = "/usr/\r\nC:\\SPEAKERS\\\r\n/no$such/\r\n/\r\n\r\n";
    WriteFileAtomic(appData + BaseListFile(kKindHornBook), handWritten);
    LoadBaseFolderList(appData, kKindHornBook);  // drops two lines and writes the file again
    bool ok = true;
    // A file that cannot be read sets ok to false and leaves an empty seed in its place.
    auto take = [&](const std::string& seed, const std::string& file) {
        auto bytes = ReadWholeFile(appData + file);
        ok = ok && bytes.has_value();
        seeds[seed] = bytes.value_or("");
    };
    take("autoupdate-yes.dir", DatabaseFolderFile(1));
    take("autoupdate-no.dir", DatabaseFolderFile(2));
    take("repaired-HornBase.dir", BaseListFile(kKindHornBook));
    // The raw hand-written text is kept as a seed beside the repaired file that LoadBaseFolderList
    // wrote.
    seeds["HornBase.dir"] = handWritten;
    // The AppData folder is removed even when some file could not be read.
    RemoveTree(appData);
    return ok;
}

// ---- writing and checking ----------------------------------------------------

std::set<std::string> FilesIn(const std::string& folder) {
    // Only the "." and ".." entries are skipped, so subfolders are listed as well. A folder that
    // cannot be opened yields an empty set.
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.insert(e->d_name);
        ::closedir(dir);
    }
    return names;
}

// ---- working folders: the journal of a save, the folder description -------

void AddWorkFolderSeeds(Corpus& corpus) {
    TransactionJournal journal;
    // The id matches the ".orva-0123abcd" files that journal_fuzz lays out, so recovery acts on
    // these journals.
    journal.id = "0123abcd";
    journal.entries = {
        {true, true, "hall.frd"}, {true, false, "hall.fvt"}, {false, true, "hall.fed"}};
    corpus["journal_fuzz"]["undo.jnl"] = EncodeJournal(journal);
    // The second entry's name is UTF-8 text outside ASCII.
    journal.entries = {{true, true, "hall.frd"}, {true, false, "h\xC3\xA4ll.fvt"}};
    corpus["journal_fuzz"]["two.jnl"] = EncodeJournal(journal);
    journal.id = "89abcdef";  // not the folder's files: left alone
    corpus["journal_fuzz"]["other-id.jnl"] = EncodeJournal(journal);
    corpus["temp_dir_info_fuzz"]["pad.txt"] = EncodeTempDirInfo("ORVAPad Working Directory");
    corpus["temp_dir_info_fuzz"]["accents.txt"] = EncodeTempDirInfo("Z\xC3\xBCrich B\xC3\xBChne");
}

// ---- share channels: each kind of channel as the program writes it ---------

void AddShareSeeds(Corpus& corpus) {
    auto& seeds = corpus["share_channels_fuzz"];
    seeds["fresh.$$$"] = EncodeEmptyChannel(kLongChannelHeader);
    // Every seed here comes from the channel encoders, so each one is a channel as the program
    // writes it.
    seeds["defaults.$$$"] = EncodeLongChannel({10, 2, 20, 2, 30, 1, 40, -1, 50, 1, 60, 10});
    seeds["project.$$$"] =
        EncodeStringChannel({"90", "hall", "80", "/home/ada/Projects/Z\xC3\xBCrich/"});
    seeds["items.$$$"] = EncodeItemChannel({"", "Main L", "Main L*", "L3"});
    seeds["no-items.$$$"] = EncodeItemChannel({""});
}

// ---- what a module writes on its stdout ---------------------------------------

std::string Line(const ModuleValue& message) {
    // Each message is one JSON object on one line, ended by "\n".
    return message.dump() + "\n";
}

// A JSON-RPC 2.0 response carrying the given id and result.
ModuleValue Answer(std::int64_t id, ModuleValue result) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

// A JSON-RPC notification with no id: a "post" that carries kModuleCommandMessage with the two
// parameters given.
ModuleValue Post(std::int32_t lParam, std::int32_t wParam) {
    return {
        {"jsonrpc", "2.0"},
        {"method", "post"},
        {"params", {{"message", kModuleCommandMessage}, {"lParam", lParam}, {"wParam", wParam}}}};
}

// ---- desktop files ---------------------------------------------------------

void AddDeskSeeds(Corpus& corpus) {
    auto& seeds = corpus["desk_file_fuzz"];
    // The list starts with one default link, which is all that empty.edk holds. links.edk holds
    // that link plus the four appended, five in all.
    DeskList list{DeskLink{}};
    seeds["empty.edk"] = EncodeDeskFile(list);
    for (std::int32_t id : {2, 92, 171, 551}) {
        DeskLink link;
        link.LeafId = id;
        list.push_back(link);
    }
    seeds["links.edk"] = EncodeDeskFile(list);
    // A link as another program may have written it: reserved bytes set and
    // both texts filled, one with a character outside ASCII.
    DeskLink kept;
    kept.LeafId = 81;
    // The reserved bytes are set to 1, 2, 3 and so on, so that a writer which clears them would
    // change the bytes.
    for (std::uint8_t i = 0; i < kept.reserved.size(); ++i) kept.reserved[i] = i + 1;
    kept.Description = "Caf\xC3\xA9 plan";
    kept.secondText = "second";
    seeds["kept.edk"] = EncodeDeskFile({DeskLink{}, kept});
}

void AddModuleProtocolSeeds(Corpus& corpus) {
    auto& seeds = corpus["module_protocol_fuzz"];
    // The results cover a string, null, a number, and objects that carry arguments.
    seeds["answers.txt"] =
        Line(Answer(1, "Room_Class")) + Line(Answer(2, nullptr)) + Line(Answer(3, 1.08)) +
        Line(Answer(4, {{"value", true}, {"args", {"/home/anna/orva/Hall/", "Hall"}}})) +
        Line(Answer(5, {{"value", 4}, {"args", {3}}}));
    seeds["errors.txt"] =
        Line({{"jsonrpc", "2.0"},
              {"id", 6},
              {"error", {{"code", 1004}, {"message", "Page 1 cannot be opened"}}}}) +
        Line({{"jsonrpc", "2.0"}, {"id", 7}, {"error", {{"code", -2147417848}}}}) +
        Line({{"jsonrpc", "2.0"},
              {"id", nullptr},
              {"error", {{"code", -32700}, {"message", "Parse error"}}}});
    seeds["posts.txt"] = Line(Post(65538, 0)) + Line(Post(196613, 4)) + Line(Post(131091, 3));
    // Line ends of both kinds, blank lines, other ids, something that is not
    // JSON, and a line that never ends.
    seeds["mixed.txt"] = "\n" + Line(Answer(99, "not asked for")) + "garbage\r\n" +
                         Line(Post(65538, 0)) + "[1,2,3]\n" +
                         Answer(8, "\xC3\xA4 and \\u00e4").dump() + "\r\n" +
                         R"({"jsonrpc":"2.0","id":9,"result":{"value":)";
    // Requests, as the host writes them: a module must not send them back.
    seeds["requests.txt"] =
        EncodeModuleRequest(1, "get", {{"name", "name"}}) +
        EncodeModuleRequest(2, "set", {{"name", "CurrentPath"}, {"value", "/x/"}}) +
        EncodeModuleRequest(3, "call", {{"name", "Cascade"}, {"args", {3}}});
}

// For each target the folder is created, files not in its seed map are removed, and then every
// seed is written. Folders under root that are not targets are left alone. The first failure
// returns 1.
int Write(const Corpus& corpus, const std::string& root) {
    for (const auto& [target, seeds] : corpus) {
        const std::string folder = root + target + "/";
        if (!MakeFolders(folder)) {
            std::fprintf(stderr, "orva-fuzz-corpus: cannot create %s\n", folder.c_str());
            return 1;
        }
        // Stale files are removed before writing, so afterwards the folder holds exactly this
        // target's seeds.
        for (const auto& name : FilesIn(folder))
            if (!seeds.count(name)) RemoveFile(folder + name);
        for (const auto& [name, bytes] : seeds) {
            if (!WriteFileAtomic(folder + name, bytes)) {
                std::fprintf(stderr, "orva-fuzz-corpus: cannot write %s%s\n", folder.c_str(),
                             name.c_str());
                return 1;
            }
        }
    }
    return 0;
}

// Nothing is written. Every missing or differing seed, every extra file in a target folder, and
// every root entry that is not a target is reported and counted.
int Check(const Corpus& corpus, const std::string& root) {
    int differences = 0;
    auto differs = [&](const std::string& path, const char* what) {
        std::fprintf(stderr, "%s%s: %s\n", root.c_str(), path.c_str(), what);
        ++differences;
    };
    for (const auto& [target, seeds] : corpus) {
        const std::string folder = root + target + "/";
        for (const auto& [name, bytes] : seeds) {
            auto held = ReadWholeFile(folder + name);
            if (!held)
                differs(target + "/" + name, "missing");
            else if (*held != bytes)
                differs(target + "/" + name, "differs from what the writers make now");
        }
        for (const auto& name : FilesIn(folder))
            if (!seeds.count(name)) differs(target + "/" + name, "is not made by the generator");
    }
    // FilesIn lists folders too, so each target folder's name is matched here against the corpus
    // keys.
    for (const auto& name : FilesIn(root))
        if (!corpus.count(name)) differs(name, "is not a fuzz target's corpus");
    if (differences > 0)
        std::fprintf(stderr, "Run orva-fuzz-corpus %s to write the corpus again.\n", root.c_str());
    // The exit status is 0 only when no difference was found.
    return differences == 0 ? 0 : 1;
}

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: orva-fuzz-corpus [--check] FOLDER\n"
                 "\n"
                 "Writes the seed inputs of every fuzz target, made by the program's own\n"
                 "writers, into FOLDER/<target>/ (files that it does not make are removed).\n"
                 "\n"
                 "  --check       write nothing; exit 1 and name the differences when\n"
                 "                FOLDER does not hold exactly those files\n"
                 "  -h, --help    show this help\n"
                 "  --version     show the version\n");
}

}  // namespace

int main(int argc, char** argv) {
    // The long-only options get codes above every char value, so they cannot collide with the
    // short option 'h'.
    enum { kCheck = 1000, kVersion };
    static const option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                                      {"version", no_argument, nullptr, kVersion},
                                      {"check", no_argument, nullptr, kCheck},
                                      {nullptr, 0, nullptr, 0}};
    // args is handed to getopt_long in place of argv, and its elements from optind to argc are
    // later taken as the positional arguments.
    std::vector<char*> args = orva::GetoptArguments("orva-fuzz-corpus", argc, argv);
    bool check = false, help = false, version = false, wrong = false;
    // The first of help, version and a wrong option is answered.
    for (int c; !help && !version && !wrong &&
                (c = getopt_long(argc, args.data(), "h", kOptions, nullptr)) != -1;) {
        if (c == 'h')
            help = true;
        else if (c == kVersion)
            version = true;
        else if (c == kCheck)
            check = true;
        else
            wrong = true;
    }
    // An unknown option exits with status 2 before anything is built.
    if (wrong) {
        std::fprintf(stderr, "Try 'orva-fuzz-corpus --help'.\n");
        return 2;
    }
    if (help || version) {
        orva::IgnoreBrokenPipe();
        if (help)
            Usage(stdout);
        else
            std::printf("%s\n", orva::Trim(orva::VersionTitle()).c_str());
        return orva::FinishOutput("orva-fuzz-corpus", 0);
    }
    // Exactly one folder must follow the options; none or several print the usage to stderr and
    // exit 2.
    const std::vector<std::string> folders(args.begin() + optind, args.begin() + argc);
    if (folders.size() != 1) {
        Usage(stderr);
        return 2;
    }

    // Seeds are added one target group at a time. Only the package and folder-list seeds need
    // temporary folders, and they are the only steps that can fail.
    Corpus corpus;
    AddKindSeeds(corpus);
    AddBaseSeeds(corpus);
    AddSettingsSeeds(corpus);
    AddWorkFolderSeeds(corpus);
    AddShareSeeds(corpus);
    AddModuleProtocolSeeds(corpus);
    AddDeskSeeds(corpus);
    if (!AddPackageSeeds(corpus)) {
        std::fprintf(stderr, "orva-fuzz-corpus: cannot write the package\n");
        return 1;
    }
    if (!AddFolderListSeeds(corpus)) {
        std::fprintf(stderr, "orva-fuzz-corpus: cannot write the folder-list files\n");
        return 1;
    }
    // The size check runs over the whole corpus before any writing or checking, so an oversized
    // seed leaves the folder untouched.
    for (const auto& [target, seeds] : corpus) {
        for (const auto& [name, bytes] : seeds) {
            if (bytes.size() > kMaxSeed) {
                std::fprintf(stderr, "orva-fuzz-corpus: %s/%s has %zu bytes, more than %zu\n",
                             target.c_str(), name.c_str(), bytes.size(), kMaxSeed);
                return 1;
            }
        }
    }
    // WithSlash is applied to the folder, so root + target + "/" forms each target's path.
    const std::string root = WithSlash(folders[0]);
    return check ? Check(corpus, root) : Write(corpus, root);
}
