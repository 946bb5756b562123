#pragma once
// The picture commands of the main window: the main window's picture to the
// clipboard, to a file in one of several formats, or to the picture pad, and
// the pad's hand-over at program end. The picture itself is made and written
// by the picture window (PictureView); these commands choose names, folders
// and formats and talk to the pad.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/settings.h"
#include "data/item_set.h"
#include "modules/share_channels.h"
#include "modules/tools.h"
#include "platform/folder_lock.h"
#include "platform/program_folders.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "windows/picture_view.h"
#include "windows/pictures.h"

namespace orva {

// Where the last chosen picture format is kept in the per-user settings.
inline constexpr const char* kSaveBitmapApplication = "ORVA";
inline constexpr const char* kSaveBitmapSection = "Save Bitmap";
inline constexpr const char* kLastExtensionKey = "Last Extension";
// The output type of pictures in the project's output folders.
inline constexpr int kPictureOutputType = 14;

// What the picture commands use of the program.
struct PictureContext {
    Ui& ui;
    UserSettings& user;
    const Clock& clock;
    Tools& tools;
    ProgramFolders& folders;
    const SettingsStore& settings;
    ShareChannels& share;
    const ProjectData& data;
    std::string title;  // heads the messages
};

class PictureCommands {
  public:
    explicit PictureCommands(PictureContext context);

    // The picture window; until it is set the commands do nothing.
    PictureView* view = nullptr;
    // Asks a running pad to raise its window; false when it cannot be asked.
    std::function<bool(std::int64_t pid)> raisePad;

    void File_SendPic_Clipboard_Click();
    // SaveBitmap into the project's picture output folder.
    void File_SendPic_File_Click();
    // The pad transfer: the main window's picture into the pad's working
    // folder, then the pad started with "/1" or brought to the front.
    void File_SendPic_OrvaPad_Click();
    // Program end: when this run used a pad folder, the pad is told with
    // "/0" (started, or brought to the front when it runs).
    void EndPadLink();

    // Captures the main window and saves it interactively, the proposed name
    // being the next free "Orva" + number in `folder`. The file written, or
    // "" when none was (cancelled, or the message has been shown).
    std::string SaveBitmap(const std::string& folder, bool stamp);
    // Captures the main window and saves it as the next "Pic_" + n + ".bmp"
    // in `keepFolder` (created when missing). The file written, or "" after
    // "Cannot Create Temporary Path" when there is no keep folder.
    std::string KeepPicture(const std::string& keepFolder);

    // The pad's working folder as the last transfer of this run found it;
    // "" before one.
    const std::string& padFolder() const { return padFolder_; }

    // File_SendPic_Clipboard, File_SendPic_File and File_SendPic_OrvaPad.
    void AddCommands(std::map<std::string, std::function<void()>>& commands);

  private:
    // The folder of key 70 when it exists; else a fresh working folder,
    // described and published under key 70. "" when none could be made.
    std::string FindPadFolder();
    void StartOrWakePad(std::int64_t pid, const std::string& mode);
    // The converter's path in the tools folder, "" when it is not installed.
    std::string Converter();
    bool SaveConverted(const std::string& converter, const std::string& target,
                       const std::string& extension);
    void CouldNotSave(const std::string& file);

    PictureContext c_;
    std::string padFolder_;
    // The in-use mark of a pad folder this run made.
    FolderLock padLock_;
};

}  // namespace orva
