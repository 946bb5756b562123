#include "windows/temp_organizer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "data/kinds.h"
#include "platform/files.h"
#include "project/file_set.h"
#include "project/project_in_hand.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr std::int64_t kHeaderBytes = 30;
constexpr std::uint64_t kMaxDirInfoBytes = 1 << 16;

// The project files whose presence the list shows: the room data file and
// the six counted kinds, in column order.
struct ShownFile {
    const char* ending;
    int kind;
    int column;  // -1 for the room data file
};
constexpr ShownFile kShownFiles[] = {
    {"frd", kKindRoom, -1}, {"fvt", kKindVertex, 0},      {"fed", kKindEdge, 1},
    {"ffc", kKindFace, 2},  {"fld", kKindLoudspeaker, 3}, {"far", kKindArea, 4},
    {"fst", kKindSeat, 5},
};

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    switch (month) {
        case 2:
            return IsLeap(year) ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        default:
            return 31;
    }
}

// The entries of a folder, sorted by name; none when it cannot be read.
std::vector<std::string> SortedEntries(const std::string& folder) {
    std::vector<std::string> names = EntryNames(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// Names on disk may be Windows-1252 bytes (folders copied from Windows).
std::string ShownName(const std::string& name) {
    return IsUtf8(name) ? name : AnsiToUtf8(name);
}

std::string LocalDateTime(std::time_t time) {
    return LocalTimeText(time, "%Y-%m-%d %H:%M");
}

}  // namespace

CivilDate NextDay(CivilDate date) {
    CivilDate next = date;
    if (++next.day > DaysInMonth(next.year, next.month)) {
        next.day = 1;
        if (++next.month > 12) {
            next.month = 1;
            ++next.year;
        }
    }
    return next;
}

bool OlderThanYesterday(CivilDate date, CivilDate today) {
    return date != today && NextDay(date) != today;
}

CivilDate LocalDate(std::time_t time) {
    std::tm local{};
    if (!::localtime_r(&time, &local)) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

long ItemCountOfFile(int kind, std::int64_t size) {
    std::int32_t length = RecordLength(kind);
    if (size < kHeaderBytes || length <= 0) return 0;
    long records = std::lround(static_cast<double>(size - kHeaderBytes) / length);
    return std::max(records - 1, 0L);
}

std::string ReadTempDirInfo(const std::string& folder) {
    auto path = FindNoCase(folder, kTempDirInfoFile);
    if (!path) return "";
    auto bytes = ReadWholeFile(*path, kMaxDirInfoBytes);
    return bytes ? TempDirInfoValue(*bytes) : "";
}

std::string TempDirInfoValue(std::string_view text) {
    // One value as it was written: a quoted string, or (unquoted) the text
    // up to the first comma or line end.
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return "";
    std::string_view value;
    if (text[start] == '"') {
        size_t end = text.find('"', start + 1);
        value = text.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
    } else {
        value = text.substr(start, text.find_first_of(",\r\n", start) - start);
    }
    return CleanText(AnsiToUtf8(value));
}

std::string EncodeTempDirInfo(const std::string& description) {
    std::string text;
    for (char c : description)
        if (c != '"') text.push_back(c);
    return "\"" + Utf8ToAnsi(text) + "\"\r\n";
}

bool WriteTempDirInfo(const std::string& folder, const std::string& description) {
    return WriteFileAtomic(WithSlash(folder) + kTempDirInfoFile, EncodeTempDirInfo(description));
}

TempOrganizer::TempOrganizer(Ui& ui, const Clock& clock, ProjectInHand& project,
                             ProjectOpener& projects, const std::string& orvaPath,
                             std::string messageTitle)
    : ui_(ui),
      clock_(clock),
      project_(project),
      projects_(projects),
      orvaPath_(orvaPath),
      title_(std::move(messageTitle)) {}

std::vector<std::string> TempOrganizer::folderNames() const {
    std::vector<std::string> names;
    for (const auto& c : collected_) names.push_back(c.name);
    return names;
}

bool TempOrganizer::InUseHere(const std::string& path) const {
    return SameEntry(path, project_.WorkPath) ||
           (project_.projectLock.held() && SameEntry(path, project_.projectLock.folder()));
}

int TempOrganizer::CheckTempDir() {
    searched_ = WithSlash(orvaPath_);
    if (view_) view_->setSearchedFolder(searched_);
    CivilDate today = LocalDate(std::chrono::system_clock::to_time_t(clock_.now()));

    std::vector<Collected> found;
    std::string folder = searched_.empty() ? "" : WithSlash(ResolveNoCase(searched_));
    for (const std::string& name : SortedEntries(folder)) {
        if (LowerCase(name).find("dir$") == std::string::npos) continue;
        std::string path = folder + name + "/";
        struct stat st {};
        // Links are not working folders: deleting one would only drop the link.
        if (::lstat((folder + name).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (older_ && !OlderThanYesterday(LocalDate(st.st_mtime), today)) continue;

        Collected c;
        c.name = name;
        c.path = path;
        c.inUseHere = InUseHere(path);
        if (!c.inUseHere) {
            auto kept = std::find_if(collected_.begin(), collected_.end(), [&](const Collected& o) {
                return o.path == path && o.lock.held();
            });
            if (kept != collected_.end()) {
                c.lock = std::move(kept->lock);
            } else {
                // A folder that some running program holds is not a leftover.
                if (c.lock.TryLock(path) != LockResult::Held) continue;
                // A save killed in it is finished or undone, so that what is
                // listed, opened or saved is one whole set.
                RecoverFolder(path);
                // Making the mark touched the folder; its date stays the one
                // its last use gave it.
                struct stat after {};
                if (::stat(path.c_str(), &after) == 0 &&
                    (after.st_mtim.tv_sec != st.st_mtim.tv_sec ||
                     after.st_mtim.tv_nsec != st.st_mtim.tv_nsec)) {
                    const timespec times[2] = {st.st_atim, st.st_mtim};
                    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
                }
            }
        }
        found.push_back(std::move(c));
    }
    // Folders not collected again (deleted, or now too recent) are let go.
    collected_ = std::move(found);
    return static_cast<int>(collected_.size());
}

void TempOrganizer::Release() {
    collected_.clear();
    lines_.clear();
    selected_ = -1;
}

TempPathLine TempOrganizer::Describe(Collected& c) const {
    TempPathLine line;
    line.folder = ShownName(Trim(c.name));
    c.projectFile.clear();
    bool any = false;
    for (const std::string& name : SortedEntries(c.path)) {
        std::string lower = LowerCase(name);
        if (lower.find(".f") == std::string::npos) continue;
        struct stat st {};
        if (::lstat((c.path + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        for (const auto& shown : kShownFiles) {
            if (!EndsWithNoCase(lower, shown.ending)) continue;
            any = true;
            if (shown.column < 0) {
                if (c.projectFile.empty()) {
                    c.projectFile = name;
                    line.date = LocalDateTime(st.st_mtime);
                }
            } else if (line.counts[shown.column].empty()) {
                line.counts[shown.column] = std::to_string(ItemCountOfFile(shown.kind, st.st_size));
            }
            break;
        }
    }
    if (!any) {
        line.project = ReadTempDirInfo(c.path);
    } else if (!c.projectFile.empty()) {
        std::string name = ShownName(c.projectFile);
        line.project = c.inUseHere ? ">" + name + "<" : name;
    }
    return line;
}

void TempOrganizer::Fill() {
    if (!view_) return;
    view_->setOlderTicked(older_);
    for (const char* button : {"Open_Cbt", "Delete_Cbt", "SaveAs_Cbt"})
        view_->setButtonEnabled(button, false);
    CheckTempDir();
    lines_.clear();
    for (auto& c : collected_) lines_.push_back(Describe(c));
    selected_ = -1;
    view_->setLines(lines_);
    view_->selectLine(-1);
    if (!lines_.empty()) Temp_LView_Click(0);
}

void TempOrganizer::Organize(TempPathView& view) {
    if (view_) return;  // already showing
    view_ = &view;
    Fill();
    view.showModal();
    view_ = nullptr;
    Release();
}

void TempOrganizer::ShowButtons() {
    if (!view_) return;
    bool valid = selected_ >= 0 && selected_ < static_cast<int>(collected_.size());
    // This program's own folder can be neither opened, saved nor deleted
    // from here; a folder without a project has nothing to open or save.
    bool free = valid && !collected_[selected_].inUseHere;
    bool project = free && !collected_[selected_].projectFile.empty();
    view_->setButtonEnabled("Open_Cbt", project);
    view_->setButtonEnabled("SaveAs_Cbt", project);
    view_->setButtonEnabled("Delete_Cbt", free);
}

void TempOrganizer::Temp_LView_Click(int index) {
    if (index < 0 || index >= static_cast<int>(collected_.size())) return;
    selected_ = index;
    if (view_) view_->selectLine(index);
    ShowButtons();
}

TempOrganizer::Collected* TempOrganizer::Actionable() {
    if (selected_ < 0 || selected_ >= static_cast<int>(collected_.size())) return nullptr;
    Collected& c = collected_[selected_];
    return c.inUseHere ? nullptr : &c;
}

void TempOrganizer::Open_Cbt_Click() {
    Collected* c = Actionable();
    if (!c || c->projectFile.empty()) return;
    if (!YesOrNoShow(ui_, title_, "Open Project: " + ShownName(c->projectFile))) return;
    if (!projects_.CloseThisProject()) return;
    // The project now lives in the leftover folder: its mark goes with it,
    // so that no other program offers the folder while it is open here.
    std::string folder = c->path, file = c->projectFile;
    FolderLock previous = std::move(project_.projectLock);
    project_.projectLock = std::move(c->lock);
    if (!projects_.OpenProject(folder, file)) {
        // Nothing was opened: each mark goes back where it was.
        c->lock = std::move(project_.projectLock);
        project_.projectLock = std::move(previous);
        return;
    }
    if (view_) view_->closeWindow();
}

void TempOrganizer::SaveAs_Cbt_Click() {
    Collected* c = Actionable();
    if (!c || c->projectFile.empty()) return;
    std::string folder = projects_.ProjectsFolder(), file = c->projectFile;
    if (!SaveFile(ui_, folder, file, "*.frd", "Project File (*.frd)")) return;
    std::string name = BaseNameOf(file);
    if (name.empty()) return;
    folder = WithSlash(folder);
    // The stored set, desk file included, becomes exactly the folder's set,
    // as saving a project does.
    std::string error;
    if (!CopyFileSetBack(c->path, BaseNameOf(c->projectFile), folder, name, error))
        UserErrorShow(ui_, title_, "The project could not be saved: " + error);
}

void TempOrganizer::Delete_Cbt_Click() {
    Collected* c = Actionable();
    if (!c) return;
    std::string path = c->path;
    if (!YesOrNoShow(ui_, title_, "Delete directory: " + ShownName(path))) return;
    // Removed while its mark is held, so that nobody takes it half-way.
    if (!RemoveTree(path)) UserErrorShow(ui_, title_, "Could not delete " + ShownName(path));
    c->lock.Release();
    Fill();
    if (lines_.empty() && view_) view_->closeWindow();
}

void TempOrganizer::Cancel_Cbt_Click() {
    if (view_) view_->closeWindow();
}

void TempOrganizer::Older_Chk_Click(bool ticked) {
    older_ = ticked;
    Fill();
}

}  // namespace orva
