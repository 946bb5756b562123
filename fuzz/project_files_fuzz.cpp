// Feeds arbitrary bytes as a project's file set. The input is cut into
// parts, each a tag byte (the kind in its low five bits; 0x80 names the file
// in upper case, as projects copied from Windows carry them), a 16-bit
// length and that many bytes (fewer at the end of the input); each part of a
// kind 1..17 is written into a private folder as the project's file of that
// kind. Reading the whole project (i_ReadOrvaProject, through ReadProjectFile
// and the kind readers) must never crash, hang or allocate without bound; it
// must succeed with every kind holding its default entry. Appending each
// kind into the second set twice must add the file's records both times, and
// the second time must find every book folder already there. The data
// check and the reference check run on the set as well.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_check.h"
#include "data/project_files.h"
#include "fuzz_support.h"
#include "libraries/reference_check.h"
#include "libraries/speaker_library.h"
#include "text/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orva;
    const std::string& folder = fuzz::PrivateFolder();
    static std::vector<std::string> written;
    for (const auto& file : written) RemoveFile(file);
    written.clear();

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (size_t pos = 0; pos + 3 <= input.size();) {
        const auto tag = static_cast<std::uint8_t>(input[pos]);
        std::uint16_t length;
        std::memcpy(&length, input.data() + pos + 1, 2);
        pos += 3;
        const std::string_view bytes = input.substr(pos, length);
        pos += bytes.size();
        const int kind = tag & 0x1F;
        if (!IsKind(kind)) continue;
        std::string file = "hall.f" + KindCode(kind);
        if (tag & 0x80)
            for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        fuzz::WriteInput(folder + file, bytes);
        written.push_back(folder + file);
    }

    fuzz::QuietReport report;
    ProjectData project;
    int roomReads = 0;
    ProjectReadHooks hooks;
    hooks.afterRoomRead = [&] { ++roomReads; };
    hooks.completeBook = [](int, int) { return std::int32_t{0}; };
    const std::int32_t everyKind = 0x3FFFE;
    if (i_ReadOrvaProject(project, report, {folder, "Hall"}, everyKind, kCompleteBooks, hooks) !=
            0 ||
        roomReads != 1)
        __builtin_trap();
    for (int kind = kFirstKind; kind <= kLastKind; ++kind)
        if (UpperBound(project.set(0), kind) < 0) __builtin_trap();

    // The data check reads the books and items from the files as they are;
    // the reference check works on what was read, with the built-in speaker
    // library. Neither may fail on any contents.
    RunDataCheck(folder, "hall.frd");
    SpeakerLibrary speakers;
    ReferenceCheck check(project, speakers, {"", "", 1.0f});
    for (ReferenceMode mode : {ReferenceMode::RepairOnly, ReferenceMode::RepairAndReplace})
        check.Run(folder, mode, nullptr);
    for (int kind = kFirstKind; kind <= kLastKind; ++kind)
        if (UpperBound(project.set(0), kind) < 0) __builtin_trap();

    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        std::int32_t flags = kReadAppend, first = 0, last = 0;
        if (ReadFileAs(project, report, folder, "hall", kind, flags, 1, first, last) != 0) continue;
        const std::int32_t added = last - first + 1;
        // Set 0 skipped the files that hold no more than a header.
        const bool readIntoSet0 = FileSizeOf(KindFileName(folder, "hall", kind)) > 30;
        if (first < 1 || (readIntoSet0 && added != UpperBound(project.set(0), kind)))
            __builtin_trap();
        const Book* book = BookOf(project.set(1), kind);
        const size_t folders = book ? book->paths.size() : 0;

        flags = kReadAppend;
        std::int32_t first2 = 0, last2 = 0;
        if (ReadFileAs(project, report, folder, "hall", kind, flags, 1, first2, last2) != 0 ||
            first2 != last + 1 || last2 - first2 + 1 != added ||
            (book && book->paths.size() != folders))
            __builtin_trap();
    }
    return 0;
}
