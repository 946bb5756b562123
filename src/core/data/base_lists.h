#pragma once
// The program-wide database folder lists of the books ("HornBase.dir" ...),
// and the folders a base file is searched in.
#include <array>
#include <string>
#include <vector>

namespace orva {

// One list per book kind, indexed by kind. Element 0 of a list is "", the
// folders (upper case, trailing '/') follow from 1 on.
struct BaseFolderLists {
    std::array<std::vector<std::string>, 18> lists;
    // The list of a kind; {""} for kinds without one.
    const std::vector<std::string>& of(int kind) const;
};

// "HornBase.dir", "BulbBase.dir", "WallBase.dir", "TapeBase.dir",
// "IModBase.dir", "IRadBase.dir"; "" for kinds without a list.
const char* BaseListFile(int kind);

// Reads the list of a book kind from its file in `settingsFolder`. Every line
// is cut at its first NUL, trimmed, given a trailing '/' ('\' of Windows
// lines becomes '/') and upper-cased; it is kept when the folder exists
// (found without regard to case), holds no '$' and is not on the drives A:
// or B:. When a line was dropped the file is written again (CR LF, through a
// temporary file) with the kept folders. A missing file gives {""}.
std::vector<std::string> LoadBaseFolderList(const std::string& settingsFolder, int kind);
// Loads the lists of all six book kinds.
void LoadBaseFolderLists(const std::string& settingsFolder, BaseFolderLists& lists);

// The folders a base of the kind is searched in, in order: under `root` (when
// not empty) the kind's two database folders ("Speaker.kit/", "Speakers/"
// for speaker models ...), then the folders 1.. of the program-wide list.
std::vector<std::string> BaseSearchFolders(const std::string& root, int kind,
                                           const BaseFolderLists& lists);

}  // namespace orva
