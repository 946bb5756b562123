#pragma once
// The user-facing dialogs the core asks for. The GUI implements them with Qt
// boxes and dialogs; tests script the answers.
#include <optional>
#include <string>
#include <vector>

namespace orva {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// One entry of a file dialog's list of types.
struct FileFilter {
    std::string description;  // e.g. "Windows Bitmap (*.bmp)"
    std::string pattern;      // e.g. "*.bmp"
};

// A file dialog's request and, when confirmed, its answer (folder with a
// trailing separator, file name without folder).
struct FileDialogRequest {
    std::string title;
    std::string folder;
    std::string fileName;
    std::string filter;       // e.g. "*.frd" or "*.frd;*.zip"
    std::string description;  // e.g. "ORVA Projects"
    int flags = 0;
    // When given, the dialog offers these types in order instead of the one
    // above, with filterIndex (from 1) chosen first; the answer's
    // filterIndex is the type the user took.
    std::vector<FileFilter> filters = {};
    int filterIndex = 1;
};

struct FontSpec {
    // "" and 0: the desktop's own font and size, the program's font until
    // the user chooses another.
    std::string name;
    int size = 0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int weight = 400;

    bool operator==(const FontSpec&) const = default;
};

class Ui {
  public:
    virtual ~Ui() = default;
    virtual MsgAnswer messageBox(MsgIcon icon, MsgButtons buttons, const std::string& title,
                                 const std::string& text) = 0;
    // nullopt when cancelled.
    virtual std::optional<std::string> inputBox(const std::string& title, const std::string& prompt,
                                                const std::string& defaultAnswer) = 0;
    virtual bool openFile(FileDialogRequest& request) = 0;
    virtual bool saveFile(FileDialogRequest& request) = 0;
    virtual bool chooseFont(FontSpec& font) = 0;
    // nullopt when cancelled; otherwise a folder with a trailing separator.
    virtual std::optional<std::string> selectFolder(const std::string& title,
                                                    const std::string& start) = 0;
    // The modal Welcome dialog: shows userName, stores the confirmed text back.
    virtual void welcome(std::string& userName) = 0;
    // A list to pick one line from: the 0-based index of the line chosen, or
    // nullopt when cancelled. Without a way to ask, nothing is chosen.
    virtual std::optional<int> chooseItem(const std::string& title,
                                          const std::vector<std::string>& items) {
        (void)title;
        (void)items;
        return std::nullopt;
    }
};

}  // namespace orva
