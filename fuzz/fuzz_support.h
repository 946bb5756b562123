#pragma once
// Shared pieces of the fuzz targets: a report that shows nothing, and a
// private folder for the targets that read their input through the real
// file paths.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/data_report.h"
#include "platform/files.h"
#include "text/text.h"

namespace orva::fuzz {

using orva::QuietReport;

// A folder of this process alone (with a trailing '/'), made on first use and
// removed when the process ends. It lies in /dev/shm where the system has
// one: some readers under test repair files with fsync, which costs nothing
// there.
inline const std::string& PrivateFolder() {
    struct Folder {
        std::string path;
        Folder() {
            std::string base = "/tmp/";
            if (::access("/dev/shm", W_OK) == 0) {
                base = "/dev/shm/";
            } else if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) {
                base = WithSlash(tmp);
            }
            std::string pattern = base + "orva-fuzz-XXXXXX";
            if (::mkdtemp(pattern.data()) == nullptr) {
                std::perror("orva fuzz: cannot create a private folder");
                std::abort();
            }
            path = pattern + "/";
        }
        ~Folder() { RemoveTree(path); }
    };
    static const Folder folder;
    return folder.path;
}

// Writes the input as a file (replacing it). A failure here is the machine's,
// not the reader's: the run stops.
inline void WriteInput(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f != nullptr) ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::perror(path.c_str());
        std::abort();
    }
}

}  // namespace orva::fuzz
