#pragma once
// Pictures of the program's windows: the names they are saved under, the
// formats the save dialog offers, and the files through which the picture
// pad (a separate program that collects pictures for a report) takes them.
//
// The pad's working folder holds the pictures, the folder description
// "TDirInfo.txt", the hand-over file "Orvapad.tmp" that this program writes
// before each transfer, and "OPadhWnd.log" that the pad writes: on Linux it
// holds the pad's process id as decimal text. A running pad is asked to raise
// its window with SIGUSR1.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orva {

inline constexpr const char* kPadFolderDescription = "ORVAPad Working Directory";
inline constexpr const char* kPadHandOverFile = "Orvapad.tmp";
inline constexpr const char* kPadProcessFile = "OPadhWnd.log";
inline constexpr const char* kPadProgram = "OrvaPaD.exe";
// The image viewer of the tools folder that converts bitmaps to the other
// formats, and the bitmap it converts from (in the data folder).
inline constexpr const char* kPictureConverter = "i_view32.exe";
inline constexpr const char* kConverterSource = "$bitmap$.bmp";

// "Orva" + the smallest four-digit number n from 1 for which no entry
// "Orva" + n + ".*" (any extension, or none; names compared without regard
// to case) is in `folder`; "OrvaPict" when 1..9999 are all taken. Without
// extension.
std::string NextPictureName(const std::string& folder);
// "Pic_" + the smallest n >= 1 + ".bmp" that is not in `folder`.
std::string NextKeepName(const std::string& folder);

// The formats of the save dialog, in the order it lists them.
struct PictureFormat {
    const char* extension;    // "bmp"
    const char* description;  // "Windows Bitmap"
};
std::span<const PictureFormat> PictureFormats();
// The extension of filter index 1..11 of the full list (the three-letter
// groups of "bmpjpggifpngtiflwfpcxicoemftgapsp"); "bmp" for any other index.
std::string PictureExtension(int filterIndex);

// The bytes of "Orvapad.tmp": three quoted values on one line, as a Write
// statement puts them (quotes inside a value are dropped), Windows-1252.
std::string EncodePadHandOver(const std::string& userName, const std::string& userFirm,
                              const std::string& date, const std::string& hallName);
// The pad's process id in "OPadhWnd.log" of `padFolder`: its first line as a
// whole positive number; 0 when the file is missing, too long or holds none.
std::int64_t ReadPadProcess(const std::string& padFolder);

}  // namespace orva
