/*
 * Builds the fixed task catalogue from two constant tables and a generated run of sample-project
 * entries, and maps item kinds to the entries that stand for them. The constructor passes every
 * line through add in table order, so each parent record exists before its children and each
 * container's Children list follows the order of the tables. add fills records_ and the
 * id-to-record index_ together, and LeafIndex and find read only that index, so a lookup is one
 * array access. KindOfLeaf gets its answer by running LeafOfKind over every group and kind, so the
 * two mappings cannot disagree.
 */
#include "navigator/catalogue.h"

#include <utility>

#include "data/kinds.h"

namespace orva {

// Group 90's entries are not in kind order: kinds 1 to 4 take 100 to 103, kind 16 takes 104 and
// kind 15 takes 105, and the other mapped kinds take 92 to 99. Kinds 5, 6 and 13 have no entry and
// give 0.
std::int32_t LeafOfKind(int kind, int group) {
    if (group == 90) {
        switch (kind) {
            case 1:
                return 100;
            case 2:
                return 101;
            case 3:
                return 102;
            case 4:
                return 103;
            case 7:
                return 92;
            case 8:
                return 93;
            case 9:
                return 94;
            case 10:
                return 95;
            case 11:
                return 96;
            case 12:
                return 97;
            case 14:
                return 98;
            case 15:
                return 105;
            case 16:
                return 104;
            case 17:
                return 99;
            default:
                return 0;
        }
    }
    // In these three groups only kinds 10, 12, 14 and 17 have entries, numbered group + 1 to group
    // + 4 in that order; for example, kind 12 in group 170 gives 172.
    if (group == 160 || group == 170 || group == 180) {
        switch (kind) {
            case 10:
                return group + 1;
            case 12:
                return group + 2;
            case 14:
                return group + 3;
            case 17:
                return group + 4;
            default:
                return 0;
        }
    }
    return 0;
}

// Searches all four groups and kinds 1 to 17, the whole range LeafOfKind answers for, so 104
// yields 16 and 163 yields 14. Id 0 is excluded explicitly because LeafOfKind returns 0 for every
// unmapped pair, and without the check 0 would match kind 1.
int KindOfLeaf(std::int32_t id) {
    for (int group : {90, 160, 170, 180})
        for (int kind = 1; kind <= 17; ++kind)
            if (LeafOfKind(kind, group) == id && id != 0) return kind;
    return 0;
}

namespace {

// Flags of a catalogue line.
constexpr unsigned P = 1;  // NeedsProject
constexpr unsigned D = 2;  // NeedsCheckedData
constexpr unsigned B = 4;  // Browsable

// One row of the tables. The parent must be -1 or an id added earlier, and flags is any OR of P, D
// and B, which add copies into the Leaf's three booleans.
struct Line {
    std::int32_t id;
    std::int32_t parent;
    const char* text;  // null: the plural label of the entry's kind
    std::int32_t image;
    unsigned flags;
};

// The lines up to the sample projects, which follow entry 4.
constexpr Line kStart[] = {
    {1, 0, "Start Working", 1, B},
    {2, 1, "Desktop", 113, B},
    {3, 1, "Create Project", 117, B},
    {4, 3, "Create Empty Project", 3, 0},
};

// Added as children of entry 3 in this order. Their ids start at kFirstSample and their images at
// kFirstSample - 29, so Amphitheatre is entry 41 with image 12 and Tricube is entry 58 with image
// 29.
constexpr const char* kSampleProjects[] = {
    "Amphitheatre",  "Auditory",     "Basilica",  "Church",  "Church (A)", "Colosseum",
    "Gothic Dome",   "Multipurpose", "Octagon",   "Opera",   "Redoubt",    "Shell",
    "Sporting Hall", "Stadium",      "Stadium 2", "Station", "Theatre",    "Tricube"};
constexpr std::int32_t kFirstSample = 41;

// Every line after the sample projects, each container before its children,
// children in display order.
constexpr Line kRest[] = {
    {70, 1, "Open Project", 118, B},
    {80, 0, "[Current Project]", 1, P | B},
    {81, 80, "Project Desktop", 113, P | B},
    {90, 80, "Room Edit", 115, P | B},
    {100, 90, nullptr, 1, P | B},
    {101, 90, nullptr, 1, P | B},
    {102, 90, nullptr, 1, P | B},
    {103, 90, nullptr, 1, P | B},
    {104, 90, nullptr, 1, P | B},
    {105, 90, nullptr, 1, P | B},
    {92, 90, nullptr, 98, P | B},
    {93, 90, nullptr, 93, P | B},
    {94, 90, nullptr, 94, P | B},
    {95, 90, nullptr, 96, P | B},
    {96, 90, nullptr, 91, P | B},
    {97, 90, nullptr, 97, P | B},
    {98, 90, nullptr, 95, P | B},
    {99, 90, nullptr, 92, P | B},
    {130, 90, "Edit Tables", 1, P | B},
    {131, 130, "Edit Vertices", 77, P},
    {132, 130, "Edit Edges", 73, P},
    {133, 130, "Edit Faces", 74, P},
    {134, 130, "Edit Loudspeakers", 75, P},
    {135, 130, "Edit Audience Areas", 72, P},
    {136, 130, "Edit Listener Seats", 76, P},
    {137, 130, "Edit Lamps", 78, P},
    {138, 130, "Edit IR Emitters", 79, P},
    {151, 90, "Check Data", 5, P},
    {152, 90, "Modify Data", 126, P},
    {160, 80, "Aiming and Orientation", 120, P | B},
    {161, 160, "Loudspeaker Aiming", 123, P | B},
    {162, 160, "Listener Orientation", 124, P | B},
    {163, 160, "Lamp Aiming", 122, P | B},
    {164, 160, "IR Emitter Aiming", 121, P | B},
    {170, 80, "Standard View", 89, P | D | B},
    {171, 170, "Loudspeaker View", 105, P | D | B},
    {172, 170, "Listener Seat View", 106, P | D | B},
    {174, 170, "IR Emitter View", 103, P | D | B},
    {175, 170, "Load Viewer Position", 1, P | D},
    {176, 170, "Render Room", 7, P | D},
    {177, 170, "Wireframe View", 11, P | D},
    {178, 170, "Hidden Line View", 8, P | D},
    {180, 80, "Architectural View", 107, P | D | B},
    {181, 180, "Loudspeaker View", 110, P | D | B},
    {182, 180, "Listener Seat View", 111, P | D | B},
    {183, 180, "Lamp View", 109, P | D | B},
    {184, 180, "IR Emitter View", 108, P | D | B},
    {186, 180, "Vision Rendering", 125, P | D},
    {190, 80, "Mapping", 87, P | D | B},
    {191, 190, "Clarity", 84, P | D | B},
    {192, 191, "C7, 2D", 36, P | D},
    {193, 191, "C7, 3D", 35, P | D},
    {194, 191, "C50, 2D", 34, P | D},
    {195, 191, "C50, 3D", 33, P | D},
    {196, 191, "C80, 2D", 38, P | D},
    {197, 191, "C80, 3D", 37, P | D},
    {198, 191, "Ct, 2D", 44, P | D},
    {199, 191, "Ct, 3D", 43, P | D},
    {200, 190, "Delay", 85, P | D | B},
    {201, 200, "First Arrival, 2D", 50, P | D},
    {202, 200, "First Arrival, 3D", 49, P | D},
    {203, 200, "ITD Gap, 2D", 52, P | D},
    {204, 200, "ITD Gap, 3D", 51, P | D},
    {205, 190, "Energy Ratio", 1, P | D | B},
    {208, 205, "Critical Distance, 2D", 42, P | D},
    {209, 205, "Critical Distance, 3D", 41, P | D},
    {210, 205, "D/R Ratio, 2D", 48, P | D},
    {211, 205, "D/R Ratio, 3D", 47, P | D},
    {206, 205, "Overlap, 2D", 64, P | D},
    {207, 205, "Overlap, 3D", 63, P | D},
    {212, 190, "Intelligibility", 1, P | D | B},
    {213, 212, "AlCons, 2D", 32, P | D},
    {214, 212, "AlCons, 3D", 31, P | D},
    {215, 212, "RaSTI, 2D", 66, P | D},
    {216, 212, "RaSTI, 3D", 65, P | D},
    {217, 190, "Energy Level", 86, P | D | B},
    {218, 217, "L7, 2D", 56, P | D},
    {219, 217, "L7, 3D", 55, P | D},
    {220, 217, "L50, 2D", 54, P | D},
    {221, 217, "L50, 3D", 53, P | D},
    {222, 217, "L80, 2D", 58, P | D},
    {223, 217, "L80, 3D", 57, P | D},
    {224, 217, "Lt, 2D", 62, P | D},
    {225, 217, "Lt, 3D", 61, P | D},
    {226, 190, "Load Mapping File (2D)", 1, P | D},
    {232, 190, "Load Mapping File (3D)", 1, P | D},
    {227, 190, "Aiming", 30, P | D},
    {228, 190, "Direct SPL, 2D", 46, P | D},
    {229, 190, "Direct SPL, 3D", 45, P | D},
    {230, 190, "Total SPL, 2D", 68, P | D},
    {231, 190, "Total SPL, 3D", 67, P | D},
    {250, 80, "Room Acoustics", 83, P | D | B},
    {251, 250, "Echo Response (2D)", 112, P | D},
    {254, 250, "Echo Response (3D)", 112, P | D},
    {252, 250, "Echo Mapping, 2D", 40, P | D},
    {253, 250, "Echo Mapping, 3D", 39, P | D},
    {260, 80, "Ray Tracing and Mirror Images", 119, P | D | B},
    {261, 260, "Raytracing", 69, P | D},
    {262, 260, "Mirror Imaging", 70, P | D},
    {263, 260, "Find Impacts", 71, P | D},
    {400, 80, "Project Database", 1, P | B},
    {401, 400, "Select Speaker Models", 82, P},
    {402, 400, "Select Light Sources", 82, P},
    {403, 400, "Select Wall Materials", 82, P},
    {404, 400, "Select Textures", 82, P},
    {405, 400, "Select IR Radiators", 82, P},
    {406, 400, "Select IR Modulators", 82, P},
    {270, 80, "Pack Project", 10, P | D},
    {271, 80, "Save Project", 9, P},
    {360, 0, "Probe", 88, B},
    {361, 360, "Probe Post Processing", 80, 0},
    {362, 360, "Load Impact File", 80, 0},
    {363, 360, "Load Response File", 80, 0},
    {380, 0, "Auralisation", 90, B},
    {381, 380, "Auralize File", 81, 0},
    {382, 380, "DODA - Auralisation", 81, 0},
    {384, 380, "Load Response File", 81, 0},
    {385, 380, "Load BIR File", 81, 0},
    {450, 0, "Tools", 1, B},
    {451, 450, "ORVA Viewer", 4, 0},
    {453, 450, "Memory", 127, 0},
    {452, 450, "OpenGL Settings", 4, 0},
    {454, 450, "Graphics Viewer/Converter", 128, 0},
    {455, 450, "Generate Signal", 129, 0},
    {456, 450, "ORVA Page Designer", 4, 0},
    {457, 450, "OpenGL Test Utility", 4, 0},
    {500, 0, "Main Database", 1, B},
    {501, 500, "Add New Material", 82, 0},
    {502, 500, "Edit Material", 82, 0},
    {511, 500, "Add New Speaker Model", 82, 0},
    {512, 500, "Edit Speaker Model", 82, 0},
    {521, 500, "Add New Light Source", 82, 0},
    {522, 500, "Edit Light Source", 82, 0},
    {531, 500, "Add New Texture", 82, 0},
    {532, 500, "Edit Texture", 82, 0},
    {541, 500, "Add New Radiator", 82, 0},
    {542, 500, "Edit Radiator", 82, 0},
    {543, 500, "Add New Modulator", 82, 0},
    {544, 500, "Edit Modulator", 82, 0},
    {551, 0, "About", 131, 0},
    {552, 0, "Help", 132, 0},
};

}  // namespace

// Every slot starts at -1, so LeafIndex reports an id that was never added as unknown without
// needing a separate presence flag.
Catalogue::Catalogue() {
    index_.fill(-1);
}

Catalogue::Catalogue(const std::string& titleText) : Catalogue() {
    // The root goes first so that it becomes record 0, and its parent of -1 is what add treats as
    // having no parent.
    add(kLeafRoot, -1, titleText, 1, B);
    auto addLine = [this](const Line& l) {
        // A line without text takes its kind's plural label. Only the entries that LeafOfKind maps
        // in group 90 have null text, so KindOfLeaf finds a kind for each of them.
        add(l.id, l.parent, l.text ? l.text : KindLabel(KindOfLeaf(l.id), true, false), l.image,
            l.flags);
    };
    // kStart, the samples and kRest are added in this order, so ids 1 to 4 come before 41 to 58,
    // which come before the rest. Record numbers and each container's Children follow this order.
    for (const Line& l : kStart) addLine(l);
    std::int32_t id = kFirstSample;
    for (const char* name : kSampleProjects) {
        add(id, 3, name, id - 29, 0);
        ++id;
    }
    for (const Line& l : kRest) addLine(l);
}

// Preconditions: id lies in 0..kMaxLeafId, and parent is -1 or an id already added, because the
// parent's record is found through index_.
void Catalogue::add(std::int32_t id, std::int32_t parent, std::string text, std::int32_t image,
                    unsigned flags) {
    Leaf leaf;
    leaf.Id = id;
    leaf.ParentId = parent;
    leaf.Text = std::move(text);
    leaf.Image = image;
    leaf.NeedsProject = (flags & P) != 0;
    leaf.NeedsCheckedData = (flags & D) != 0;
    leaf.Browsable = (flags & B) != 0;
    // The record number stored is records_.size() before the push, which is the position the new
    // record is about to take. The int16 cast holds because the tables make fewer than two hundred
    // records.
    index_[static_cast<size_t>(id)] = static_cast<std::int16_t>(records_.size());
    // Appending here makes each container's Children follow table order; for example, under Energy
    // Ratio, 208 to 211 come before 206 and 207.
    if (parent >= 0)
        records_[static_cast<size_t>(index_[static_cast<size_t>(parent)])].Children.push_back(id);
    records_.push_back(std::move(leaf));
}

// The range check comes first because index_ has exactly kMaxLeafId + 1 slots. Ids such as 1001 or
// -5 give -1 without touching the array, and 300, which is in range but never added, gives -1 from
// the initial fill.
int Catalogue::LeafIndex(std::int32_t id) const {
    if (id < 0 || id > kMaxLeafId) return -1;
    return index_[static_cast<size_t>(id)];
}

// The pointer stays valid for the catalogue's lifetime because records_ is only appended to while
// the catalogue is being constructed.
const Leaf* Catalogue::find(std::int32_t id) const {
    int number = LeafIndex(id);
    return number < 0 ? nullptr : &records_[static_cast<size_t>(number)];
}

}  // namespace orva
