#pragma once
// The temporary-folder organiser: finds the numbered working folders in the
// program's data folder that no running program uses (left behind when a
// program did not end cleanly), shows what each holds, and lets the user
// open the project of one, save it elsewhere or delete the folder.
//
// A folder is in use while some program holds its in-use mark (FolderLock).
// While the organiser lists and acts on leftovers it holds their marks
// itself, so that two programs never offer each other's folders.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder_lock.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "windows/temp_path_view.h"

namespace orva {

struct ProjectInHand;
class ProjectOpener;

struct CivilDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    bool operator==(const CivilDate&) const = default;
};

// The calendar day after `date` (Gregorian leap years).
CivilDate NextDay(CivilDate date);
// Older_Chk's rule: `date` is neither `today` nor the day before it.
bool OlderThanYesterday(CivilDate date, CivilDate today);
// The local calendar date of a point in time.
CivilDate LocalDate(std::time_t time);

// The item count shown for a project file of `kind` that is `size` bytes
// long: the records after the 30-byte header, less the default entry; 0 for
// a file too short to hold any.
long ItemCountOfFile(int kind, std::int64_t size);

// "TDirInfo.txt": a folder's description, one quoted value. Reading gives ""
// when the file is missing or unreadable.
inline constexpr const char* kTempDirInfoFile = "TDirInfo.txt";
std::string ReadTempDirInfo(const std::string& folder);
// The description in the bytes of such a file (Windows-1252), as UTF-8.
std::string TempDirInfoValue(std::string_view bytes);
bool WriteTempDirInfo(const std::string& folder, const std::string& description);
// The bytes WriteTempDirInfo writes: one quoted value (a quote inside is dropped).
std::string EncodeTempDirInfo(const std::string& description);

class TempOrganizer {
  public:
    // `orvaPath` is the program's data folder, read on every search.
    TempOrganizer(Ui& ui, const Clock& clock, ProjectInHand& project, ProjectOpener& projects,
                  const std::string& orvaPath, std::string messageTitle);

    // Collects the leftover working folders (and this program's own, which
    // it marks) and returns how many it collected. The leftovers' marks are
    // held until Release.
    int CheckTempDir();
    // Fills the window, shows it modally and lets go of the leftovers when
    // it has closed.
    void Organize(TempPathView& view);
    // Lets go of the collected folders and their marks.
    void Release();

    // Events of the window.
    void Temp_LView_Click(int index);
    void Open_Cbt_Click();
    void SaveAs_Cbt_Click();
    void Delete_Cbt_Click();
    void Cancel_Cbt_Click();
    void Older_Chk_Click(bool ticked);

    // Unticked at first: every leftover counts, however recent, so that a
    // project whose program went away is offered at the next start.
    bool olderTicked() const { return older_; }
    const std::string& searchedFolder() const { return searched_; }
    // The collected folders' names, in list order.
    std::vector<std::string> folderNames() const;
    const std::vector<TempPathLine>& lines() const { return lines_; }
    int selectedLine() const { return selected_; }

  private:
    struct Collected {
        std::string name;         // as on disk
        std::string path;         // searched folder + name + '/'
        bool inUseHere = false;   // this program's own working folder
        std::string projectFile;  // the ".frd" file's name on disk, "" for none
        FolderLock lock;          // held for a leftover
    };

    void Fill();
    TempPathLine Describe(Collected& folder) const;
    bool InUseHere(const std::string& path) const;
    // The selected leftover that may be acted on, or null.
    Collected* Actionable();
    void ShowButtons();

    Ui& ui_;
    const Clock& clock_;
    ProjectInHand& project_;
    ProjectOpener& projects_;
    const std::string& orvaPath_;
    std::string title_;

    bool older_ = false;
    std::string searched_;
    std::vector<Collected> collected_;
    std::vector<TempPathLine> lines_;
    int selected_ = -1;
    TempPathView* view_ = nullptr;
};

}  // namespace orva
