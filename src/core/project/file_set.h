#pragma once
// A project's files on disk: valid file names, copying a file set into a
// working folder and back, and removing working folders.
#include <string>

#include "platform/folder_transaction.h"

namespace orva {

// name kept character by character where Windows allows it in a file name,
// every other character replaced by '_', cut at maxLength characters.
std::string MakeValidFileName(const std::string& name, size_t maxLength);

// Copies the files of kinds 1..17 that exist in the source set, and its desk
// file (".edk"), to the target set (a fresh working folder), all or none.
// Returns false (and `error` says why) when a file could not be copied.
bool CopyFileSetIn(const std::string& fromFolder, const std::string& fromName,
                   const std::string& toFolder, const std::string& toName,
                   std::string* error = nullptr);

// Makes the project set (toFolder, toName) hold exactly the working set:
// every working file is copied over the project's file of its kind, a
// project file whose kind the working set lacks is deleted, and the working
// desk file (".edk"), when there is one, is copied along. It is one folder
// transaction: a failure or a kill at any step leaves (once the folder is
// next opened) the project's files as they were, never a mix. Returns false
// (and `error` says why, naming the file) on failure.
bool CopyFileSetBack(const std::string& workFolder, const std::string& workName,
                     const std::string& toFolder, const std::string& toName, std::string& error,
                     const FaultHook* hook = nullptr);

// Copies the desk file (".edk") of one set to another, when there is one,
// the way the set copies above carry it. False when it could not be copied;
// true also when there was none.
bool CopyDeskFile(const std::string& fromFolder, const std::string& fromName,
                  const std::string& toFolder, const std::string& toName);

// True when `folder` may be removed as a working folder: its last name
// ends in ".or$".
bool IsWorkFolder(const std::string& folder);

}  // namespace orva
