#pragma once
// UserInfo.ini: the user's identity entries beside the settings, one
// "key::value" line each under the heading lines "ORVA30" and "STRING"
// (Windows-1252 text, CR LF line ends).
#include <functional>
#include <string>

namespace orva {

inline constexpr const char* kUserInfoFile = "UserInfo.ini";
inline constexpr const char* kUserIdKey = "User ID";
inline constexpr const char* kNoFreeNumber = "No free number!";

// The value of the first line whose part before the first "::" is `key`;
// `defaultValue` when the file, its two heading lines or the key are missing.
std::string ReadUserInfo(const std::string& folder, const std::string& key,
                         const std::string& defaultValue);

// Whether a file name is taken; the real test is FileExists.
using NameTaken = std::function<bool(const std::string& path)>;

// The first free temporary name "ORVA" + four digits + ".txt" in `folder`
// (with its folder), or "" when all 10000 are taken.
std::string FreeUserInfoTempName(const std::string& folder, const NameTaken& taken = {});

// Sets `key` to `value`: the file's lines are copied to a free temporary
// name under the two heading lines, the key's line replaced (or added at
// the end), and the temporary file then renamed over the file, so a failure
// half-way leaves the old file as it was. Returns "" when written, else the
// text to show ("No free number!" when no temporary name is free).
std::string WriteUserInfo(const std::string& folder, const std::string& key,
                          const std::string& value, const NameTaken& taken = {});

// The file's new bytes for `key` = `value`, from its current bytes (none
// for a missing file).
std::string UserInfoWithEntry(const std::string& oldBytes, const std::string& key,
                              const std::string& value);

}  // namespace orva
