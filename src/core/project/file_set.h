#pragma once
// A project's files on disk: valid file names, copying a file set into a
// working folder and back, and removing working folders.
#include <string>

namespace orva {

// name kept character by character where Windows allows it in a file name,
// every other character replaced by '_', cut at maxLength characters.
std::string MakeValidFileName(const std::string& name, size_t maxLength);

// The trimmed base name without the extension of a project file (".frd", or
// ".f" + a kind code); other dots belong to the name.
std::string BaseNameOf(const std::string& fileName);

// Copies the files of kinds 1..17 that exist in the source set to the target
// set (a fresh working folder). Returns false when a file could not be copied.
bool CopyFileSetIn(const std::string& fromFolder, const std::string& fromName,
                   const std::string& toFolder, const std::string& toName);

// Makes the project set (toFolder, toName) hold exactly the working set:
// every working file is copied over the project's file of its kind and a
// project file whose kind the working set lacks is deleted. All copies are written to temporary
// names first and renamed into place only when every one of them is complete, so a failure leaves
// the project's files as they were. Returns false (and `error` says why) on failure.
bool CopyFileSetBack(const std::string& workFolder, const std::string& workName,
                     const std::string& toFolder, const std::string& toName, std::string& error);

// True when `folder` may be removed as a working folder: its last name
// ends in ".or$".
bool IsWorkFolder(const std::string& folder);

}  // namespace orva
