#pragma once
// The pieces the package writer, reader and installer share: the kit
// folders of the books, member names and roles, and a project's books read
// and pointed at kit folders.
#include <string>
#include <vector>

#include "data/data_report.h"
#include "data/item_set.h"
#include "package.h"

namespace orva::imex {

// A book kind, the kit folder its database files travel in, and their role.
struct Kit {
    int bookKind;
    const char* folder;  // "Speaker.kit" ...
    const char* role;    // "speaker-model" ...
};
const std::vector<Kit>& Kits();

// Why `name` cannot be one file's name in a package or a project folder
// (empty, ".", "..", a leading '.', '/', '\', NUL, control characters, not
// UTF-8, longer than 255 bytes); "" when it can.
std::string FileNameFault(const std::string& name);
// Why `name` is no member a package may hold ("manifest.json",
// "project/<file>" or "<kit>/<file>"); "" when it may.
std::string MemberNameFault(const std::string& name);
// True when `role` belongs in the member's folder.
bool RoleFits(const std::string& member, const std::string& role);
// Where a member lands below the unpacking folder: "project/x" -> "x",
// "<kit>/x" -> "<kit>/x".
std::string UnpackedPath(const std::string& member);

// The manifest as JSON text, and read back. ParseManifest checks every
// field's type and every member's name and role; false with `error` saying
// what is wrong.
std::string ManifestText(const PackageManifest& manifest);
bool ParseManifest(const std::string& text, PackageManifest& manifest, std::string& error);

// A report that keeps the first message, so that a failure can be told.
class KeptReport : public DataReport {
  public:
    void Show(const std::string& procedure, const std::string& text) override;
    void Trapped(const std::string& procedure, const std::string& step) override;
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// Reads the six book kinds of the project (`folder`, `baseName`) into set 0
// of `data`. False with `error` naming the file when one cannot be read.
bool ReadBooks(const std::string& folder, const std::string& baseName, ProjectData& data,
               std::string& error);

// The names (as spelt on disk) of the database files of entry `id` of the
// book that exist in `folder`: every part of the base, and for a speaker
// model its older and library-defined main files too.
std::vector<std::string> EntryFiles(const ProjectData& data, int bookKind, ItemId id,
                                    const std::string& folder);

// True when `folder` holds the main file of entry `id` of the book (for a
// speaker model: SpeakerModelFile's answer).
bool HoldsMainFile(const ProjectData& data, int bookKind, ItemId id, const std::string& folder);

// Points every book entry of the project (`folder`, `baseName`) whose main
// file lies in the kit folder under `kitsNow` at the same kit folder under
// `kitsFinal` (where the files will be), and saves the books that changed
// with the project's writer. False with `error` naming the file.
bool PointBooksAtKits(const std::string& folder, const std::string& baseName,
                      const std::string& kitsNow, const std::string& kitsFinal, std::string& error);

}  // namespace orva::imex
