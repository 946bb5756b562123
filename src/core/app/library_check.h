#pragma once
// The libraries and tools the program looks for beside it and in the
// system: checked once at start-up into a bit word that the whole program
// can read, and written out as "Library.log" on request.
//
// The libraries keep their Windows names. Each one stands for a file that
// the installation names in its section [System Libraries], under the
// Windows name as key:
//   [System Libraries]
//   System Folder=/usr/lib/x86_64-linux-gnu/
//   opengl32.dll=libGL.so.1
//   nsp.dll=/opt/orva/lib/libnsp.so
// A value with a '/' is a file (a relative one counts from the installation
// file's folder); a bare name is looked for in the library's folder (the
// "System Folder" for the system's libraries, `OrvaPath` for "ucs_conv.dll")
// or, where no folder is named, as the dynamic linker searches. The OpenGL
// library is the system's "libGL.so.1" unless the installation names
// another; every other library without a key counts as missing.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "modules/tools.h"
#include "platform/program_folders.h"
#include "platform/system.h"
#include "report/logs.h"

namespace orva {

// Bits of LibraryMissing.
inline constexpr std::int32_t kMissingOpenGL = 0x1;
inline constexpr std::int32_t kMissingNumeric = 0x4;
inline constexpr std::int32_t kMissingLKConv = 0x8;
inline constexpr std::int32_t kMissingArchiver = 0x20;
inline constexpr std::int32_t kMissingImageViewer = 0x40;
inline constexpr std::int32_t kMissingVmaxx = 0x80;
inline constexpr std::int32_t kMissingOrvaMath = 0x100;

inline constexpr const char* kSystemLibrariesSection = "System Libraries";
inline constexpr const char* kSystemFolderValue = "System Folder";
// The system folder Library.log names when the installation names none:
// bare names are then found by the dynamic linker, which searches it.
inline constexpr const char* kDefaultSystemFolder = "/usr/lib/";
inline constexpr const char* kOpenGLLibrary = "opengl32.dll";
inline constexpr const char* kDefaultOpenGLFile = "libGL.so.1";
inline constexpr const char* kLibraryLogName = "Library.log";

// The numeric libraries in index order (FirstMissingNumericLibrary).
inline constexpr std::array<const char*, 7> kNumericLibraries = {
    "LKConv32.dll", "Cpuinf32.dll", "nsp.dll", "nspm5.dll", "nspm6.dll", "nspp6.dll", "nsppx.dll"};

// Answers whether a library file can be loaded, letting go of it at once.
using LibraryLoader = std::function<bool(const std::string& file)>;

class LibraryCheck {
  public:
    LibraryCheck(const Registry& registry, ProgramFolders& folders, Logs& logs, Tools& tools,
                 const Clock& clock);

    // CanLoadLibrary; tests answer from a list instead.
    LibraryLoader loader;

    std::int32_t LibraryMissing = 0;
    // -1 when every numeric library loads.
    std::int16_t FirstMissingNumericLibrary = -1;

    // Fills LibraryMissing and FirstMissingNumericLibrary.
    void CheckLibraries();
    // Writes Library.log in `orvaPath` (an existing one is replaced). The
    // running log keeps its own file afterwards.
    void WriteLibraryLog(const std::string& orvaPath);
    // WriteLibraryLog, then the text viewer on the log when it exists.
    void Help_LibraryLog_Click(const std::string& orvaPath);

    // The folder the system's libraries are looked for in, with a trailing '/'.
    std::string SystemFolder() const;
    // Whether the library with this Windows name loads; a bare file name the
    // installation gives is looked for in `folder` ("" = as the dynamic
    // linker searches).
    bool Loads(const std::string& name, const std::string& folder) const;

  private:
    // The installation's "System Folder", "" when it names none.
    std::string NamedSystemFolder() const;
    bool ToolPresent(const std::string& program);

    const Registry& registry_;
    ProgramFolders& folders_;
    Logs& logs_;
    Tools& tools_;
    const Clock& clock_;
};

}  // namespace orva
