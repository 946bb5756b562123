/*
 * Holds the rules that package writing, reading and installing share: the table of book kinds and
 * kit folders, checks on file names, member names and roles, and the mapping of members to
 * unpacked paths. It also reads a project's six books, lists a book entry's database files, and
 * re-points entries at kit folders. PointBooksAtKits drives the rest: it calls ReadBooks, then
 * HoldsMainFile for each entry, then saves only the books whose entries changed. Its caller must
 * have the books and kit folders in place beforehand.
 */
#include "package_parts.h"

#include "data/book_files.h"
#include "data/kinds.h"
#include "data/project_files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva::imex {

// Two book kinds share InfraRed.kit and differ only by role, so a member of that folder may carry
// either role. The table is built on first use and kept until exit.
const std::vector<Kit>& Kits() {
    static const std::vector<Kit> kits{{kKindHornBook, "Speaker.kit", "speaker-model"},
                                       {kKindWallBook, "Material.kit", "wall-material"},
                                       {kKindTapeBook, "Texture.kit", "texture"},
                                       {kKindBulbBook, "LSource.kit", "light-source"},
                                       {kKindRadiatorBook, "InfraRed.kit", "ir-radiator"},
                                       {kKindModulatorBook, "InfraRed.kit", "ir-modulator"}};
    return kits;
}

// The checks run in this order, so ".." is reported as leaving its folder rather than as hidden.
// The length limit counts bytes, not characters.
std::string FileNameFault(const std::string& name) {
    if (name.empty()) return "empty name";
    if (name == "." || name == "..") return "a name that leaves its folder";
    if (name[0] == '.') return "a hidden name";
    if (name.size() > 255) return "a name longer than 255 bytes";
    if (!IsUtf8(name)) return "a name that is not UTF-8";
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return "a name with a folder in it";
        if (c < 32 || c == 127) return "a name with control characters";
    }
    return "";
}

std::string MemberNameFault(const std::string& name) {
    if (name == kManifestMember) return "";
    // A backslash counts as a separator too, so a name written with either separator is checked
    // the same way.
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return "an absolute name";
    if (name.find("..") != std::string::npos) {
        // ".." as a whole component leaves the folder; within a name it is harmless.
        size_t start = 0;
        // For "project/../x" the components are "project", "..", "x", and the second one ends the
        // check. "Speaker.kit/a..b" passes because "a..b" is a whole name. The <= lets an empty
        // last component after a trailing separator be checked too.
        while (start <= name.size()) {
            size_t end = name.find_first_of("/\\", start);
            if (end == std::string::npos) end = name.size();
            if (name.compare(start, end - start, "..") == 0) return "a name that leaves its folder";
            start = end + 1;
        }
    }
    const size_t slash = name.find('/');
    // Only the first slash splits, so "Speaker.kit/sub/x" leaves "sub/x" as the file, which
    // FileNameFault refuses: members sit one level deep.
    if (slash == std::string::npos) return "a member outside the package's folders";
    const std::string top = name.substr(0, slash), file = name.substr(slash + 1);
    bool known = top == kProjectMembers;
    for (const Kit& kit : Kits()) known = known || top == kit.folder;
    if (!known) return "a member outside the package's folders";
    if (std::string fault = FileNameFault(file); !fault.empty()) return fault;
    return "";
}

bool RoleFits(const std::string& member, const std::string& role) {
    // With no slash, find gives npos and the whole name is taken as the folder.
    const std::string top = member.substr(0, member.find('/'));
    if (top == kProjectMembers) return role == "project" || role == "extra";
    for (const Kit& kit : Kits())
        if (top == kit.folder && role == kit.role) return true;
    return false;
}

std::string UnpackedPath(const std::string& member) {
    const std::string project = std::string(kProjectMembers) + "/";
    // "project/hall.frd" gives "hall.frd"; "Speaker.kit/x" stays as it is.
    return member.rfind(project, 0) == 0 ? member.substr(project.size()) : member;
}

void KeptReport::Show(const std::string&, const std::string& text) {
    // Later messages are dropped, so the text names the first problem met.
    if (text_.empty()) text_ = text;
}

void KeptReport::Trapped(const std::string& procedure, const std::string& step) {
    if (text_.empty()) text_ = "Error during execution of " + procedure + ": " + step;
}

bool ReadBooks(const std::string& folder, const std::string& baseName, ProjectData& data,
               std::string& error) {
    // Every book goes into set 0, the set that EntryFiles, HoldsMainFile and PointBooksAtKits
    // read.
    ItemSet& set = data.set(0);
    for (const Kit& kit : Kits()) {
        DefineKind(set, kit.bookKind, data.defaults);
        KeptReport report;
        ReadProjectFile(data, report, {folder, baseName}, kit.bookKind);
        // A non-empty unreadFiles slot for this kind marks the failure. The kept report text, when
        // there is one, gives the reason.
        if (!data.unreadFiles[static_cast<size_t>(kit.bookKind)].empty()) {
            error = data.unreadFiles[static_cast<size_t>(kit.bookKind)] + ": " +
                    (report.text().empty() ? "cannot be read" : report.text());
            return false;
        }
        WriteDefaultEntry(set, kit.bookKind, data.defaults);
    }
    return true;
}

std::vector<std::string> EntryFiles(const ProjectData& data, int bookKind, ItemId id,
                                    const std::string& folder) {
    std::vector<std::string> names;
    const Book* book = BookOf(data.set(0), bookKind);
    // Entry ids start at 1, as in PointBooksAtKits' loop; id 0 or an id past the book gives no
    // names.
    if (id <= 0 || book == nullptr || static_cast<size_t>(id) >= book->entries.size()) return names;
    const BookEntry& entry = book->entries[static_cast<size_t>(id)];
    if (folder.empty() || IsBuiltInBase(bookKind, entry)) return names;
    std::vector<std::string> wanted;
    QuietReport quiet;
    for (int part = kPartCaseRoom; part <= kPartZld; ++part) {
        // Speaker model files are named from the entry's base name for every part, not asked of
        // the book.
        if (bookKind == kKindHornBook) {
            const std::string base = SpeakerModelBaseName(entry.baseName.str());
            if (!base.empty()) wanted.push_back(base + "." + BaseFileExtension(bookKind, part));
        } else if (std::string file = ITEM_BookFile(data, quiet, bookKind, part, id);
                   !file.empty()) {
            wanted.push_back(file);
        }
    }
    // The older main file is sought only when the base name gave any names.
    if (bookKind == kKindHornBook && !wanted.empty())
        wanted.push_back(SpeakerModelBaseName(entry.baseName.str()) + "." + kOlderHornExtension);
    for (const std::string& file : wanted) {
        // Names that could not be a package file are dropped before the folder is searched.
        if (!FileNameFault(file).empty()) continue;
        auto found = FindNoCase(folder, file);
        if (!found || !FileExists(*found)) continue;
        std::string at, name;
        // The name is kept as it is spelt on disk, not as it was wanted.
        SplitPath(*found, at, name);
        names.push_back(name);
    }
    return names;
}

bool HoldsMainFile(const ProjectData& data, int bookKind, ItemId id, const std::string& folder) {
    const Book* book = BookOf(data.set(0), bookKind);
    // Same bounds as EntryFiles; an empty folder holds nothing.
    if (folder.empty() || id <= 0 || book == nullptr ||
        static_cast<size_t>(id) >= book->entries.size())
        return false;
    if (bookKind == kKindHornBook)
        return !SpeakerModelFile(folder, book->entries[static_cast<size_t>(id)].baseName.str())
                    .empty();
    QuietReport quiet;
    const std::string file = ITEM_BookFile(data, quiet, bookKind, kPartMain, id);
    return !file.empty() && FileExists(WithSlash(folder) + file);
}

bool PointBooksAtKits(const std::string& folder, const std::string& baseName,
                      const std::string& kitsNow, const std::string& kitsFinal,
                      std::string& error) {
    ProjectData data;
    if (!ReadBooks(folder, baseName, data, error)) return false;
    ItemSet& set = data.set(0);
    for (const Kit& kit : Kits()) {
        Book& book = *BookOf(set, kit.bookKind);
        // `now` is where the files are looked for, and `final` is what the entry is made to point
        // at. For an install, both are the scratch folder and its final place.
        const std::string now = WithSlash(kitsNow) + kit.folder + "/";
        const std::string final = WithSlash(kitsFinal) + kit.folder + "/";
        bool changed = false;
        for (size_t id = 1; id < book.entries.size(); ++id) {
            BookEntry& entry = book.entries[id];
            if (IsBuiltInBase(kit.bookKind, entry) ||
                !HoldsMainFile(data, kit.bookKind, static_cast<ItemId>(id), now))
                continue;
            const std::int32_t index = PathIndexOf(book.paths, final);
            // Once any entry's index differs, `changed` stays true, so a book is saved only when
            // at least one entry moved.
            changed = changed || index != entry.pathIndex;
            entry.pathIndex = index;
        }
        if (!changed) continue;
        KeptReport report;
        // Any non-zero result from the writer is a failure. The book is written back into `folder`
        // under `baseName`.
        if (SaveProjectFile(data, report, {folder, baseName}, kit.bookKind) != 0) {
            error = KindFileName(folder, baseName, kit.bookKind) + ": " +
                    (report.text().empty() ? "cannot be written" : report.text());
            return false;
        }
    }
    return true;
}

}  // namespace orva::imex
