#include "app/picture_commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "app/folders.h"
#include "modules/tool_programs.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"
#include "windows/temp_organizer.h"

namespace orva {
namespace {

constexpr const char* kKeepTitle = "Keep Picture";
constexpr const char* kAllFormatsTitle = "Save Picture as BMP/JPG/GIF..";
constexpr const char* kBitmapTitle = "Save Picture as Bitmap";
// The pad's start modes: take the pictures, and the program has ended.
constexpr const char* kPadTake = "/1";
constexpr const char* kPadEnd = "/0";

// `name` without a trailing "." + extension (any case).
std::string WithoutExtension(const std::string& name, const std::string& extension) {
    std::string suffix = "." + extension;
    if (name.size() > suffix.size() && EndsWithNoCase(name, suffix))
        return name.substr(0, name.size() - suffix.size());
    return name;
}

}  // namespace

PictureCommands::PictureCommands(PictureContext context)
    : raisePad(RaiseProcessWindow), c_(std::move(context)) {}

void PictureCommands::AddCommands(std::map<std::string, std::function<void()>>& commands) {
    commands["File_SendPic_Clipboard"] = [this] { File_SendPic_Clipboard_Click(); };
    commands["File_SendPic_File"] = [this] { File_SendPic_File_Click(); };
    commands["File_SendPic_OrvaPad"] = [this] { File_SendPic_OrvaPad_Click(); };
}

void PictureCommands::File_SendPic_Clipboard_Click() {
    if (view && view->captureMainWindow(true)) view->copyToClipboard();
}

void PictureCommands::File_SendPic_File_Click() {
    // The project's picture folder is made on first use, so that the dialog
    // starts in it and numbers after the pictures already there.
    const std::string folder = c_.share.OutputFolder(kPictureOutputType);
    if (!FolderExists(folder)) MakeFolders(folder);
    SaveBitmap(folder, true);
}

void PictureCommands::CouldNotSave(const std::string& file) {
    UserErrorShow(c_.ui, c_.title, "Could not save the picture as " + file);
}

std::string PictureCommands::Converter() {
    return FindProgramIn(c_.folders.GetProgramFolder(kToolsFolder), kPictureConverter);
}

std::string PictureCommands::SaveBitmap(const std::string& folder, bool stamp) {
    if (!view || !view->captureMainWindow(stamp)) return "";
    const std::string start = WithSlash(folder);

    // Bitmaps are always written; the other formats when the picture window
    // writes them itself or the converter is installed.
    const std::string converter = Converter();
    std::vector<PictureFormat> offered;
    for (const auto& f : PictureFormats())
        if (std::string(f.extension) == "bmp" || view->canWrite(f.extension) || !converter.empty())
            offered.push_back(f);

    FileDialogRequest request;
    request.folder = start;
    request.fileName = NextPictureName(start);
    if (offered.size() == 1) {
        request.title = kBitmapTitle;
        request.filters = {{"Bitmap (*.bmp)", "*.bmp"}};
    } else {
        request.title = kAllFormatsTitle;
        for (const auto& f : offered) {
            std::string pattern = std::string("*.") + f.extension;
            request.filters.push_back({std::string(f.description) + " (" + pattern + ")", pattern});
        }
    }
    const std::string last =
        c_.user.get(kSaveBitmapApplication, kSaveBitmapSection, kLastExtensionKey, "bmp");
    auto lastFormat = std::find_if(offered.begin(), offered.end(), [&](const PictureFormat& f) {
        return EqualsNoCase(f.extension, last);
    });
    request.filterIndex =
        lastFormat == offered.end() ? 1 : static_cast<int>(lastFormat - offered.begin()) + 1;
    if (!c_.ui.saveFile(request)) return "";

    // A name typed with the extension of an offered format takes that
    // format; any other name the format of the type chosen.
    const int index = std::clamp(request.filterIndex, 1, static_cast<int>(offered.size()));
    std::string extension = offered[static_cast<std::size_t>(index - 1)].extension;
    for (const auto& f : offered)
        if (WithoutExtension(request.fileName, f.extension) != request.fileName)
            extension = f.extension;
    c_.user.set(kSaveBitmapApplication, kSaveBitmapSection, kLastExtensionKey, extension);

    const std::string target =
        request.folder + WithoutExtension(request.fileName, extension) + "." + extension;
    bool saved = view->canWrite(extension) ? view->savePicture(target, extension)
                                           : SaveConverted(converter, target, extension);
    if (!saved) {
        CouldNotSave(target);
        return "";
    }
    return target;
}

bool PictureCommands::SaveConverted(const std::string& converter, const std::string& target,
                                    const std::string& extension) {
    if (converter.empty()) return false;
    // The converter writes a name of the target's format beside the target,
    // which replaces the target only when the conversion succeeded: a failed
    // one leaves no target, and an older file of that name stays.
    const std::string source = WithSlash(c_.settings.OrvaPath) + kConverterSource;
    if (!view->savePicture(source, "bmp")) return false;
    const std::string partial = TempNameBeside(target) + "." + extension;
    int status = view->runAndWait({converter, source, "/convert=" + partial});
    RemoveFile(source);
    bool done =
        status == 0 && FileExists(partial) && std::rename(partial.c_str(), target.c_str()) == 0;
    if (!done) RemoveFile(partial);
    return done;
}

std::string PictureCommands::KeepPicture(const std::string& keepFolder) {
    if (!view) return "";
    const std::string folder = WithSlash(keepFolder);
    if (folder.empty() || !MakeFolders(folder)) {
        UserErrorShow(c_.ui, kKeepTitle, "Cannot Create Temporary Path");
        return "";
    }
    if (!view->captureMainWindow(false)) return "";
    const std::string file = folder + NextKeepName(folder);
    if (!view->savePicture(file, "bmp")) {
        CouldNotSave(file);
        return "";
    }
    return file;
}

std::string PictureCommands::FindPadFolder() {
    std::string folder;
    if (c_.share.ReadValue_Sg(kShareKeyPadFolder, folder) >= 0) {
        folder = CleanText(folder);
        if (!folder.empty() && FolderExists(folder)) return WithSlash(ResolveNoCase(folder));
    }
    // The folder stays marked in use while this program runs, so that no
    // organiser offers it as a leftover meanwhile.
    folder = NewWorkFolder(c_.settings.OrvaPath, padLock_);
    if (folder.empty()) return "";
    WriteTempDirInfo(folder, kPadFolderDescription);
    c_.share.WriteValue_Sg(kShareKeyPadFolder, folder);
    return folder;
}

void PictureCommands::File_SendPic_OrvaPad_Click() {
    if (!view) return;
    // 1.
    const std::string folder = FindPadFolder();
    if (folder.empty()) {
        UserErrorShow(c_.ui, c_.title,
                      "Could not create a working folder in " + c_.settings.OrvaPath);
        return;
    }
    padFolder_ = folder;
    // 2.
    const std::int64_t pid = ReadPadProcess(folder);
    // 3.
    const auto& rooms = c_.data.set(0).rooms;
    std::string date =
        LocalTimeText(std::chrono::system_clock::to_time_t(c_.clock.now()), "%Y-%m-%d");
    // The project's room is the last record; the first is the default.
    std::string hall = rooms.size() < 2 ? "" : CleanText(rooms.back().hallName.str());
    const std::string handOver = folder + kPadHandOverFile;
    if (!WriteFileAtomic(
            handOver, EncodePadHandOver(c_.settings.UserName, c_.settings.UserFirm, date, hall))) {
        UserErrorShow(c_.ui, c_.title, "Could not write " + handOver);
        return;
    }
    // 4.
    const std::string picture = folder + NextPictureName(folder) + ".bmp";
    if (!view->captureMainWindow(true)) return;
    if (!view->savePicture(picture, "bmp")) {
        CouldNotSave(picture);
        return;
    }
    // 5.
    StartOrWakePad(pid, kPadTake);
}

void PictureCommands::StartOrWakePad(std::int64_t pid, const std::string& mode) {
    if (pid != 0 && ProcessRunning(pid) && raisePad && raisePad(pid)) return;
    // Looked for as the suite's tools are, then in the installation's
    // program folder.
    if (c_.tools.StartProgram(kPadProgram, {mode, padFolder_})) return;
    std::string path = FindProgramIn(c_.folders.GetProgramFolder(kProgramFolder), kPadProgram);
    if (!path.empty() && c_.tools.StartFile(path, {mode, padFolder_})) return;
    InternalErrorShow(c_.ui, c_.title, std::string("Could not find ") + kPadProgram + " !");
}

void PictureCommands::EndPadLink() {
    if (padFolder_.empty()) return;
    const std::int64_t pid = ReadPadProcess(padFolder_);
    RemoveFile(padFolder_ + kPadProcessFile);
    StartOrWakePad(pid, kPadEnd);
}

}  // namespace orva
