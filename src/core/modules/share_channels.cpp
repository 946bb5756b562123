/*
 * Keeps a main module's set of eight share-channel files: the integer channel, the string channel
 * and one key list per kind in kShareItemKinds, each named from ChannelPath, a four-letter prefix
 * and ChannelID. Each channel has an in-memory array that ReadChannel_* fills from its file and
 * WriteChannel_* writes back whole through Write. The ReadValue_* and WriteValue_* methods re-read
 * the file before each lookup or change, so other processes' updates are seen. OpenChannels must
 * run first to set the folder; CloseChannels deletes the files and clears the folder, after which
 * every write fails.
 */
#include "modules/share_channels.h"

#include <cmath>
#include <limits>

#include "modules/share_format.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "project/options_files.h"
#include "report/logs.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kLongPrefix = "$slg";
constexpr const char* kStringPrefix = "$ssg";
// Indexed like kShareItemKinds: kind 9 takes "$sfc", kind 17 takes "$sdi".
constexpr const char* kItemPrefixes[kShareItemKinds.size()] = {"$sfc", "$sld", "$sar",
                                                               "$sst", "$slm", "$sdi"};

// Whether `name` begins with the prefix of one of the eight channel files.
bool IsChannelPrefix(std::string_view name) {
    // Shorter names cannot hold a whole prefix; EqualsNoCase lets names in any case match.
    if (name.size() < 4) return false;
    const std::string_view prefix = name.substr(0, 4);
    if (EqualsNoCase(prefix, kLongPrefix) || EqualsNoCase(prefix, kStringPrefix)) return true;
    for (const char* item : kItemPrefixes)
        if (EqualsNoCase(prefix, item)) return true;
    return false;
}

// The kind's position in kShareItemKinds, which also indexes kItemPrefixes and items_; -1 marks a
// kind without a channel, e.g. kind 11 gives 2 and kind 13 gives -1.
int ItemIndex(int kind) {
    for (std::size_t i = 0; i < kShareItemKinds.size(); ++i)
        if (kShareItemKinds[i] == kind) return static_cast<int>(i);
    return -1;
}

// The integer and string defaults of a fresh start, in the order written.
constexpr std::int32_t kDefaults[][2] = {{10, 2}, {20, 2}, {30, 1}, {40, -1}, {50, 1}, {60, 10}};

}  // namespace

// Worked example: "  -12.5x" skips two blanks, takes the sign, reads 12, then .5, and answers
// -12.5; "abc" answers 0.
double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // A '+' is consumed but leaves the value positive.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        // Each fraction digit adds one tenth of the previous digit's weight: "3.25" is 3 + 0.2 +
        // 0.05.
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            value += (text[i] - '0') * scale;
    }
    return negative ? -value : value;
}

ShareChannels::ShareChannels(Logs* log) : log_(log) {
    // Each item array starts as the one empty element 0, the same form a missing file decodes to.
    for (auto& keys : items_) keys.assign(1, std::string());
}

// ---------------------------------------------------------------- file names

bool ShareChannels::HasItemChannel(int kind) {
    return ItemIndex(kind) >= 0;
}

std::string ShareChannels::FileName(const char* prefix) const {
    // An empty result makes Write refuse and Close skip deletion, so no file is formed relative to
    // the working folder.
    if (ChannelPath.empty()) return "";
    // Worked example: folder "/tmp/ch", identity 4321 and the integer prefix give
    // "/tmp/ch/$slg4321.$$$".
    return WithSlash(ChannelPath) + prefix + std::to_string(ChannelID) + ".$$$";
}

std::string ShareChannels::FileName_Lg() const {
    return FileName(kLongPrefix);
}

std::string ShareChannels::FileName_Sg() const {
    return FileName(kStringPrefix);
}

std::string ShareChannels::FileName_f(int kind) const {
    int index = ItemIndex(kind);
    return index < 0 ? std::string() : FileName(kItemPrefixes[index]);
}

std::vector<std::string>* ShareChannels::ItemArray(int kind) {
    int index = ItemIndex(kind);
    return index < 0 ? nullptr : &items_[static_cast<std::size_t>(index)];
}

const std::vector<std::string>& ShareChannels::ItemKeys(int kind) const {
    // Unknown kinds get a shared one-element list, so callers can still index element 0.
    static const std::vector<std::string> none{""};
    int index = ItemIndex(kind);
    return index < 0 ? none : items_[static_cast<std::size_t>(index)];
}

bool ShareChannels::Write(const std::string& path, const std::string& bytes) {
    // An empty path fails without a log line: it is the normal state before OpenChannels and after
    // CloseChannels.
    if (path.empty()) return false;
    if (WriteFileAtomic(path, bytes)) return true;
    if (log_) log_->LogLine("Share channel " + path + " could not be written");
    return false;
}

// ---------------------------------------------------------------- open and close

bool ShareChannels::OpenChannel_Lg() {
    return Write(FileName_Lg(), EncodeEmptyChannel(kLongChannelHeader));
}

bool ShareChannels::OpenChannel_Sg() {
    return Write(FileName_Sg(), EncodeEmptyChannel(kStringChannelHeader));
}

bool ShareChannels::OpenChannel_f(int kind) {
    return Write(FileName_f(kind), EncodeEmptyChannel(kItemChannelHeader));
}

void ShareChannels::CloseChannel_Lg() {
    if (std::string path = FileName_Lg(); !path.empty()) RemoveFile(path);
}

void ShareChannels::CloseChannel_Sg() {
    if (std::string path = FileName_Sg(); !path.empty()) RemoveFile(path);
}

void ShareChannels::CloseChannel_f(int kind) {
    if (std::string path = FileName_f(kind); !path.empty()) RemoveFile(path);
}

// ---------------------------------------------------------------- whole channels

std::int32_t ShareChannels::ReadChannel_Lg() {
    std::string path = FileName_Lg();
    // A missing or unreadable file, or no folder, decodes from the empty string, leaving the one
    // empty element.
    auto bytes = path.empty() ? std::nullopt : ReadWholeFile(path, kMaxChannelBytes);
    return DecodeLongChannel(bytes ? *bytes : std::string(), long_);
}

std::int32_t ShareChannels::ReadChannel_Sg() {
    std::string path = FileName_Sg();
    auto bytes = path.empty() ? std::nullopt : ReadWholeFile(path, kMaxChannelBytes);
    return DecodeStringChannel(bytes ? *bytes : std::string(), string_);
}

std::int32_t ShareChannels::ReadChannel_f(int kind) {
    std::vector<std::string>* keys = ItemArray(kind);
    // An unknown kind loads nothing and answers 0.
    if (!keys) return 0;
    std::string path = FileName_f(kind);
    auto bytes = path.empty() ? std::nullopt : ReadWholeFile(path, kMaxChannelBytes);
    return DecodeItemChannel(bytes ? *bytes : std::string(), *keys);
}

bool ShareChannels::WriteChannel_Lg() {
    return Write(FileName_Lg(), EncodeLongChannel(long_));
}

bool ShareChannels::WriteChannel_Sg() {
    return Write(FileName_Sg(), EncodeStringChannel(string_));
}

bool ShareChannels::WriteChannel_f(int kind) {
    const std::vector<std::string>* keys = ItemArray(kind);
    return keys && Write(FileName_f(kind), EncodeItemChannel(*keys));
}

// ---------------------------------------------------------------- values

std::int32_t ShareChannels::ReadValue_Lg(std::int32_t key, std::int32_t& value) {
    std::int32_t upper = ReadChannel_Lg();
    // Upper index 0 means the channel holds only its empty element, so no pair can be present.
    if (upper == 0) return -1;
    // Pairs run key, value from element 0; a trailing odd element is never read as a key.
    for (std::size_t i = 0; i + 1 < long_.size(); i += 2) {
        if (long_[i] == key) {
            value = long_[i + 1];
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::int32_t ShareChannels::ReadValue_Sg(std::int32_t key, std::string& value) {
    std::int32_t upper = ReadChannel_Sg();
    if (upper == 0) return -1;
    for (std::size_t i = 0; i + 1 < string_.size(); i += 2) {
        // Keys are compared by their leading number, so "080" and "80" both match key 80.
        if (LeadingNumber(string_[i]) == key) {
            value = string_[i + 1];
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void ShareChannels::ReadValue_f(int kind, std::vector<std::string>& list) {
    if (!HasItemChannel(kind)) return;
    ReadChannel_f(kind);
    list = ItemKeys(kind);
    // Element 0 is blanked in the copy whatever the file held there.
    list[0].clear();
}

bool ShareChannels::WriteValue_Lg(std::int32_t key, std::int32_t value) {
    std::int32_t old = 0;
    std::int32_t position = ReadValue_Lg(key, old);
    if (position >= 0) {
        long_[static_cast<std::size_t>(position)] = key;
        long_[static_cast<std::size_t>(position) + 1] = value;
    } else if (long_.size() < 2) {
        long_ = {key, value};
    } else {
        long_.push_back(key);
        long_.push_back(value);
    }
    return WriteChannel_Lg();
}

bool ShareChannels::WriteValue_Sg(std::int32_t key, const std::string& text) {
    std::string old;
    std::int32_t position = ReadValue_Sg(key, old);
    // A key stored as "080" is rewritten as "80" when its value changes.
    std::string keyText = std::to_string(key);
    if (position >= 0) {
        string_[static_cast<std::size_t>(position)] = keyText;
        string_[static_cast<std::size_t>(position) + 1] = text;
    } else if (string_.size() < 2) {
        string_ = {keyText, text};
    } else {
        string_.push_back(keyText);
        string_.push_back(text);
    }
    return WriteChannel_Sg();
}

bool ShareChannels::WriteValue_f(int kind, const std::vector<std::string>& list) {
    std::vector<std::string>* keys = ItemArray(kind);
    if (!keys) return false;
    // An empty list still leaves element 0, which the clear below depends on.
    if (list.empty())
        keys->assign(1, std::string());
    else
        *keys = list;
    (*keys)[0].clear();
    return WriteChannel_f(kind);
}

void ShareChannels::WriteDefaults() {
    // Traced from empty: the first call replaces the lone element with {10, 2}, the second finds
    // upper 1, misses 20 and appends, giving {10, 2, 20, 2}.
    for (const auto& [key, value] : kDefaults) WriteValue_Lg(key, value);
}

bool ShareChannels::WriteDefaults_Sg(const std::string& padFolder) {
    return WriteValue_Sg(kShareKeyPadFolder, padFolder);
}

// ---------------------------------------------------------------- the owner's operations

int ShareChannels::RemoveStaleChannels(const std::string& folder) {
    if (folder.empty()) return 0;
    int removed = 0;
    const std::string suffix = ".$$$";
    for (const std::string& name : EntryNames(folder)) {
        // Any of the eight channel prefixes + ".$$$", without regard to case.
        if (name.size() < 4 + suffix.size() || !IsChannelPrefix(name) ||
            !EndsWithNoCase(name, suffix))
            continue;
        // The identity is the number the name carries after the channel's
        // four letters; a name that carries none names no process.
        double id = LeadingNumber(name.substr(4));
        // Only a whole number from 1 up to the int32 maximum can be checked as a process; anything
        // else is removed unconditionally.
        bool whole = id == std::floor(id) && id > 0 &&
                     id <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
        // A name whose number is a running process is kept, covering other main modules still in
        // use.
        if (whole && ProcessRunning(static_cast<std::int64_t>(id))) continue;
        if (RemoveFile(WithSlash(folder) + name)) ++removed;
    }
    return removed;
}

void ShareChannels::OpenChannels(const std::string& channelPath, std::int32_t channelId) {
    ChannelPath = WithSlash(channelPath);
    ChannelID = channelId;
    // Runs after the folder is set but before this module's own files are written.
    RemoveStaleChannels(ChannelPath);
    OpenChannel_Lg();
    OpenChannel_Sg();
    for (int kind : kShareItemKinds) OpenChannel_f(kind);
    // Runs last because each default write first reads the integer channel that OpenChannel_Lg has
    // just emptied.
    WriteDefaults();
}

void ShareChannels::CloseChannels() {
    CloseChannel_Lg();
    CloseChannel_Sg();
    for (int kind : kShareItemKinds) CloseChannel_f(kind);
    // The files are gone for good: nothing may write them again.
    ChannelPath.clear();
}

void ShareChannels::PublishProject(const std::string& folder, const std::string& baseName) {
    // Two separate file writes: a reader between them sees the new base name with the old folder.
    WriteValue_Sg(kShareKeyProjectFile, baseName);
    WriteValue_Sg(kShareKeyProjectPath, folder);
}

void ShareChannels::PublishNewProject(const std::string& folder, const std::string& baseName) {
    // Reverse order: a reader between the writes sees the new folder with the old base name.
    WriteValue_Sg(kShareKeyProjectPath, folder);
    WriteValue_Sg(kShareKeyProjectFile, baseName);
}

bool ShareChannels::ProjectFolder(std::string& folder) {
    return ReadValue_Sg(kShareKeyProjectPath, folder) >= 0;
}

std::string ShareChannels::OutputFolder(int fileType) {
    std::string name, folder;
    ReadValue_Sg(kShareKeyProjectFile, name);
    ReadValue_Sg(kShareKeyProjectPath, folder);
    // The two values come from separate reads, so a publish in between can mix old and new.
    name = CleanText(name);
    folder = WithSlash(CleanText(folder));
    // A project not yet saved has a name but no folder to hold its output.
    if (folder.empty()) return CurrentFolder();
    OutputFolderTable table;
    ReadOutputFolderList(folder, name, table);
    std::string sub;
    // A negative or out-of-table type leaves sub empty, so the answer is the project folder
    // itself.
    if (fileType >= 0 && static_cast<std::size_t>(fileType) < table.size())
        sub = CleanText(table[static_cast<std::size_t>(fileType)]);
    // Names written on Windows may carry backslashes ("Raytracing\Impact").
    return WithSlash(folder + FolderFromStored(sub));
}

}  // namespace orva
