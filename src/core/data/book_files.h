#pragma once
// Where a book entry's database files are: the extension of each file part,
// the default texts of the built-in entries, and the book path and file
// accessors.
#include <string>

#include "data/data_report.h"
#include "data/item_set.h"
#include "text/paths.h"

namespace orva {

// The parts of a base, numbered as the database programs number them.
enum BasePart : int {
    kPartCaseRoom = 0,  // case geometry: room data, vertices, edges, faces, loudspeakers
    kPartMain = 1,      // the main record ("spk", "mat", "blb" ...)
    kPartLobes = 2,
    kPartPhases = 3,
    kPartCaseVertices = 4,
    kPartCaseEdges = 5,
    kPartCaseFaces = 6,
    kPartText = 7,
    kPartPicture = 8,
    kPartCaseLoudspeakers = 9,
    kPartCaseHornBook = 10,
    kPartCaseWallBook = 11,
    kPartLibrary = 12,
    kPartZld = 13,
};

// The extension of a part of a base of the book kind ("spk", "lob", "fvt" ...),
// "" where the kind has no such file.
std::string BaseFileExtension(int kind, int part);
// The older name of the speaker-model main file.
inline constexpr const char* kOlderHornExtension = "hor";

// A speaker model's base name trimmed, in lower case, without a model
// extension (".spk", ".hor", ".dll", ".zld").
std::string SpeakerModelBaseName(const std::string& baseName);
// The file that makes a speaker model exist in `folder`: its base name +
// ".spk", the older ".hor", or a library-defined model's ".dll" or ".zld",
// looked for in that order without regard to case; "" when there is none.
// The one rule for the data check, the speaker library and the reference
// check, so that what one counts as found the others do not replace.
std::string SpeakerModelFile(const std::string& folder, const std::string& baseName);
// The same, asking `files` (one check run's memo), so that a model many
// loudspeakers share is looked for once per folder.
std::string SpeakerModelFile(const std::string& folder, const std::string& baseName,
                             PathMemo& files);
// The project kind a case-geometry part is read as (5, 7, 8, 9, 10, 1, 3), 0
// for other parts.
int CasePartKind(int part);

// The firm text of the built-in base of a book kind ("LOUDSPEAKER, Inc." ...;
// the wall material's is its description "Totally Sound-Absorbing").
std::string DefaultBaseFirm(int kind);

// True when the entry names the built-in base of its book and reads no file:
// "SPHERE" in the speaker-model book, "ABSORBER" in the wall-material book.
bool IsBuiltInBase(int kind, const BookEntry& entry);

// The index of `folder` (with a trailing '/') in a book's PathList, whose
// folders are compared as stored ('\' read as '/', without case); appended
// when absent.
std::int32_t PathIndexOf(PathList& paths, const std::string& folder);

// The folder of a book entry's base files (its PathList entry, stored '\'
// turned to '/', with a trailing '/'); "" after reporting a failure.
std::string ITEM_BookPath(const ProjectData& data, DataReport& report, int itemSet, int kind,
                          ItemId id);
std::string ITEM_BookPath(const ProjectData& data, DataReport& report, int kind, ItemId id);
// The default name for the default entry, else base name + "." + extension of
// the part; "" when the part has no file or after reporting a failure.
std::string ITEM_BookFile(const ProjectData& data, DataReport& report, int itemSet, int kind,
                          int part, ItemId id);
std::string ITEM_BookFile(const ProjectData& data, DataReport& report, int kind, int part,
                          ItemId id);
// Folder + file name; "" when either fails.
std::string ITEM_BookPathFile(const ProjectData& data, DataReport& report, int itemSet, int kind,
                              int part, ItemId id);
std::string ITEM_BookPathFile(const ProjectData& data, DataReport& report, int kind, int part,
                              ItemId id);

}  // namespace orva
