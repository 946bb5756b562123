#pragma once
// The fixed catalogue of the suite's tasks. Entry ids are stored in desktop
// files, so they never change.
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

}  // namespace orva
