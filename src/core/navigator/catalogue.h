#pragma once
// The fixed catalogue of the suite's tasks. Entry ids are stored in desktop
// files, so they never change.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orva {

struct Leaf {
    std::int32_t Id = 0;
    std::int32_t ParentId = -1;
    // The ids of the contained entries in display order (index 0 unused in
    // the original numbering; here simply from the front).
    std::vector<std::int32_t> Children;
    std::string Text;
    std::int32_t Image = 1;
    bool NeedsProject = false;
    bool NeedsCheckedData = false;
    bool Browsable = false;
};

inline constexpr int kMaxLeafId = 1000;

// The entry that stands for item kind `kind` inside group 90, 160, 170 or
// 180; 0 for anything else.
std::int32_t LeafOfKind(int kind, int group);
// Its inverse over the same entries; 0 elsewhere.
int KindOfLeaf(std::int32_t id);

// Entries the program refers to by number.
inline constexpr std::int32_t kLeafRoot = 0;
inline constexpr std::int32_t kLeafCurrentProject = 80;
inline constexpr std::int32_t kLeafRoomEdit = 90;
inline constexpr std::int32_t kLeafCheckData = 151;

// The records in creation order (record 0 is the root, each container
// before its children) and the index from an entry's id to its record.
// Built once and never changed.
class Catalogue {
  public:
    // An empty catalogue: no records, every id unknown.
    Catalogue();
    // The whole catalogue; the root's text is `titleText`.
    explicit Catalogue(const std::string& titleText);

    // The record number of entry `id`; -1 for an id that names no entry.
    int LeafIndex(std::int32_t id) const;
    // The entry of an id, null for an id that names none.
    const Leaf* find(std::int32_t id) const;
    // Record `number` (0 .. size() - 1).
    const Leaf& record(int number) const { return records_.at(static_cast<size_t>(number)); }
    int size() const { return static_cast<int>(records_.size()); }

  private:
    void add(std::int32_t id, std::int32_t parent, std::string text, std::int32_t image,
             unsigned flags);
    std::vector<Leaf> records_;
    std::array<std::int16_t, kMaxLeafId + 1> index_;
};

}  // namespace orva
