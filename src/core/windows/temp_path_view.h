#pragma once
// What the temporary-folder organiser needs from its window (TempPath_Frm).
// The GUI implements it with widgets; tests with an in-memory double.
#include <array>
#include <string>
#include <vector>

namespace orva {

// One line of Temp_LView: a working folder and what it holds.
struct TempPathLine {
    std::string folder;  // the folder's name
    // The ".frd" file name (">" + name + "<" for the project in hand), or
    // the folder's description when it holds no project files.
    std::string project;
    // Item counts of vertices, edges, faces, loudspeakers, audience areas and
    // listener seats; "" where the folder has no such file.
    std::array<std::string, 6> counts;
    std::string date;  // date and time of the ".frd" file, local time

    bool operator==(const TempPathLine&) const = default;
};

class TempPathView {
  public:
    virtual ~TempPathView() = default;

    // OrvaPath_Lbl: the searched folder.
    virtual void setSearchedFolder(const std::string& folder) = 0;
    // Older_Chk, set by the program (no click event follows).
    virtual void setOlderTicked(bool ticked) = 0;
    // Temp_LView: cleared and filled with these lines.
    virtual void setLines(const std::vector<TempPathLine>& lines) = 0;
    // Marks line `index` (0-based) as selected; -1 selects none.
    virtual void selectLine(int index) = 0;
    // "Open_Cbt", "SaveAs_Cbt", "Delete_Cbt".
    virtual void setButtonEnabled(const std::string& name, bool enabled) = 0;
    // Shows the window modally over the main window; returns once it closed.
    virtual void showModal() = 0;
    virtual void closeWindow() = 0;
};

}  // namespace orva
