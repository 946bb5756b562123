#pragma once
// The share channels: small files through which the main module and the
// suite's modules exchange a few values. Each running main module owns one
// set of eight files in a common folder, named after its channel identity
// (the main module's process id, which the modules receive as
// "ObjectAppID"): an integer channel, a string channel and one channel per
// listed kind holding the keys of its active items.
//
// Every value write reads the whole channel from its file, changes it in
// memory and writes the whole file again. A write goes to a temporary name
// in the same folder and is renamed over the old file, so a reader in
// another process sees the old channel or the new one, never half of one.
// There is no locking between processes: two writers of one channel at the
// same moment can lose one of the two updates. Changes are announced to the
// modules only after the write has returned.
//
// Until a channel folder is set every operation does nothing: no channel
// file is ever formed from an empty folder.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_report.h"
#include "data/item_set.h"

namespace orva {

class Logs;

// Keys of the string channel.
inline constexpr std::int32_t kShareKeyPadFolder = 70;
inline constexpr std::int32_t kShareKeyProjectPath = 80;
inline constexpr std::int32_t kShareKeyProjectFile = 90;

// Bits of the share flag word that guard the groups of room values.
inline constexpr std::int32_t kShareRoomGroupBit = 1;  // keys 20, 10, 40, 60
inline constexpr std::int32_t kShareKey30Bit = 2;
inline constexpr std::int32_t kShareKey50Bit = 4;

// The module command that announces a changed active-item list.
inline constexpr std::int32_t kShareItemsChanged = 14;

// The kinds that have an item channel, in the order they are opened.
inline constexpr std::array<int, 6> kShareItemKinds{9, 10, 11, 12, 14, 17};

// Whoever tells the running modules that a shared value changed (the module
// list). The channels call it after the file is complete.
class ShareUpdateRelay {
  public:
    virtual ~ShareUpdateRelay() = default;
    virtual void RelayShareUpdate(std::int32_t code, std::int32_t parameter,
                                  std::int32_t sender) = 0;
};

class ShareChannels {
  public:
    // Failures to write a channel file go to the running log when one is given.
    explicit ShareChannels(Logs* log = nullptr);

    // The folder of the channel files ('/' is added when names are formed).
    std::string ChannelPath;
    // The channel identity: the owning main module's process id.
    std::int32_t ChannelID = 0;
    // Guards Rm_ReadShareRoom and Rm_WriteShareRoom; nothing in the main
    // module sets it, so there both transfer nothing.
    std::int32_t ShareFlags = 0;

    bool Enabled() const { return true; }

    // The channel files: "$slg" / "$ssg" + ID + ".$$$", and for the listed
    // kinds "$sfc", "$sld", "$sar", "$sst", "$slm", "$sdi" + ID + ".$$$". ""
    // for a kind without a channel and while no folder is set.
    std::string FileName_Lg() const;
    std::string FileName_Sg() const;
    std::string FileName_f(int kind) const;
    static bool HasItemChannel(int kind);

    // Writes the empty channel (header and U = 0, ten bytes), replacing
    // whatever the file held. False when it could not be written.
    bool OpenChannel_Lg();
    bool OpenChannel_Sg();
    bool OpenChannel_f(int kind);

    // Deletes the channel's file.
    void CloseChannel_Lg();
    void CloseChannel_Sg();
    void CloseChannel_f(int kind);

    // Loads the channel's array from its file and answers its upper index; a
    // missing, empty or damaged file reads as the one empty element and 0.
    std::int32_t ReadChannel_Lg();
    std::int32_t ReadChannel_Sg();
    std::int32_t ReadChannel_f(int kind);

    // Writes the channel's array from memory as the whole file.
    bool WriteChannel_Lg();
    bool WriteChannel_Sg();
    bool WriteChannel_f(int kind);

    // The position of `key` in the channel as read now (value := the element
    // after it), or -1 with `value` unchanged. String keys match by their
    // leading number ("080" is key 80).
    std::int32_t ReadValue_Lg(std::int32_t key, std::int32_t& value);
    std::int32_t ReadValue_Sg(std::int32_t key, std::string& value);
    // `list` := "" followed by the stored keys (1-based).
    void ReadValue_f(int kind, std::vector<std::string>& list);

    // Replaces the value of `key` in place or appends the pair, then writes
    // the channel.
    bool WriteValue_Lg(std::int32_t key, std::int32_t value);
    bool WriteValue_Sg(std::int32_t key, const std::string& text);
    // Stores elements 1.. of `list` (element 0 is always written empty).
    bool WriteValue_f(int kind, const std::vector<std::string>& list);

    // (10, 2), (20, 2), (30, 1), (40, -1), (50, 1), (60, 10) in this order.
    void WriteDefaults();
    // Publishes the pad working folder (key 70): a fresh working folder that
    // the caller made under the data folder (NewWorkFolder).
    bool WriteDefaults_Sg(const std::string& padFolder);

    // The room values of set 0's room record on the integer channel: keys
    // 20, 10, 40, 60, 50, 30 in this order (unguarded), or each group only
    // while its bit is set in ShareFlags; and back into the room record.
    void Rm_WriteDefaultRoom(const ProjectData& data);
    void Rm_WriteShareRoom(const ProjectData& data);
    void Rm_ReadShareRoom(ProjectData& data);
    // The keys of the kind's active items (and active twins) in set 0.
    void Rm_WriteDefaultItemOn(const ProjectData& data, int kind);
    // The same, then the modules are told (command 14, the kind, sender 0).
    void Rm_WriteShareItemOn(const ProjectData& data, int kind, ShareUpdateRelay& relay);
    // Every item of the kind and its twin off, then the listed ones on.
    void Rm_ReadShareItemOn(ProjectData& data, DataReport& report, int kind);

    // ---- the owner's operations

    // Start-up: removes the channel files of main modules that no longer run
    // from `channelPath`, takes the folder and identity, writes every channel
    // empty and the integer defaults.
    void OpenChannels(const std::string& channelPath, std::int32_t channelId);
    // Program end: deletes the eight files.
    void CloseChannels();
    // An opened project or a new place: base name (90), then folder (80).
    void PublishProject(const std::string& folder, const std::string& baseName);
    // A project begun: folder (80), then base name (90).
    void PublishNewProject(const std::string& folder, const std::string& baseName);
    // The project folder on the string channel (key 80); false when absent.
    bool ProjectFolder(std::string& folder);
    // Where a file dialog for output of `fileType` starts: the published
    // project's output sub-folder for that type (its folder when the type has
    // none), or the current folder when no project folder is published.
    std::string OutputFolder(int fileType);

    // The channel files in `folder` (any of the eight prefixes above + a
    // number + ".$$$", without regard to case) whose number is no running
    // process. Answers how many were removed.
    static int RemoveStaleChannels(const std::string& folder);

    // The arrays as last read or written.
    const std::vector<std::int32_t>& LongValues() const { return long_; }
    const std::vector<std::string>& StringValues() const { return string_; }
    const std::vector<std::string>& ItemKeys(int kind) const;

  private:
    bool Write(const std::string& path, const std::string& bytes);
    std::string FileName(const char* prefix) const;
    std::vector<std::string>* ItemArray(int kind);
    void WriteRoomValues(const ProjectData& data, std::int32_t guard);

    Logs* log_ = nullptr;
    std::vector<std::int32_t> long_{0};
    std::vector<std::string> string_{""};
    std::array<std::vector<std::string>, kShareItemKinds.size()> items_;
};

// VB's Val of a key text: leading blanks skipped, then an optional sign,
// digits and a fraction; 0 when no number leads.
double LeadingNumber(std::string_view text);

}  // namespace orva
