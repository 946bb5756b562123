#include "samples.h"

#include <array>
#include <cstdio>

#include "data/data_report.h"
#include "data/defaults.h"
#include "data/item_set.h"
#include "data/project_files.h"
#include "platform/files.h"
#include "platform/program_folders.h"
#include "report/logs.h"

namespace orva::cli {
namespace {

// Reports of the writer go to stderr: there is nobody to answer here.
class StderrReport : public DataReport {
  public:
    void Show(const std::string& procedure, const std::string& text) override {
        std::fprintf(stderr, "orva-cli: %s: %s\n", procedure.c_str(), text.c_str());
    }
    void Trapped(const std::string& procedure, const std::string& step) override {
        std::fprintf(stderr, "orva-cli: Error during execution of %s: %s\n", procedure.c_str(),
                     step.c_str());
    }
};

}  // namespace

bool WriteShoeboxSample(const std::string& folder, const std::string& baseName,
                        const std::string& hallName, float w, float l, float h, int loudspeakers,
                        const std::string& speakers) {
    ProjectData data;
    ItemSet& set = data.set(0);
    for (int kind = 1; kind <= 17; ++kind) DefineKind(set, kind, data.defaults);

    // The speaker-model book: the default model the loudspeakers use and one
    // more, each file in the database folder (path index 1). "LA12" has no
    // file there. Wall materials stay the program's default: the demo
    // installs no material library that could read a material file.
    auto entry = [](const std::string& name, const std::string& file) {
        BookEntry e;
        e.name = name;
        e.baseName = file;
        e.pathIndex = 1;
        return e;
    };
    set.hornBook.paths = {"", speakers};
    set.hornBook.entries.push_back(entry(data.defaults.speakerModel, "SPHERE"));
    set.hornBook.entries.push_back(entry("LA12", "LA12"));

    RoomRecord room = set.rooms[0];
    room.hallName = hallName;
    room.townName = "ORVA Town";
    room.symmetry = 0;
    set.rooms.push_back(room);

    // Corners 1..8: the floor (z = 0) then the ceiling (z = h).
    const std::array<Vec3, 8> corners = {
        {{0, 0, 0}, {w, 0, 0}, {w, l, 0}, {0, l, 0}, {0, 0, h}, {w, 0, h}, {w, l, h}, {0, l, h}}};
    for (size_t i = 0; i < corners.size(); ++i) {
        Vertex v = set.vertices[0];
        v.name = "P" + std::to_string(i + 1);
        v.position = corners[i];
        set.vertices.push_back(v);
    }
    // Edges 1..12: floor ring, ceiling ring, the four uprights.
    const std::array<std::array<int, 2>, 12> ends = {{{1, 2},
                                                      {2, 3},
                                                      {3, 4},
                                                      {4, 1},
                                                      {5, 6},
                                                      {6, 7},
                                                      {7, 8},
                                                      {8, 5},
                                                      {1, 5},
                                                      {2, 6},
                                                      {3, 7},
                                                      {4, 8}}};
    for (const auto& e : ends) {
        Edge edge = set.edges[0];
        edge.ends = {e[0], e[1]};
        set.edges.push_back(edge);
    }
    // Faces 1..6 with rims of four edges each.
    const std::array<std::array<int, 4>, 6> rims = {
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 10, 5, 9}, {2, 11, 6, 10}, {3, 12, 7, 11}, {4, 9, 8, 12}}};
    const std::array<const char*, 6> faceNames = {"Floor",      "Ceiling",   "Stage Wall",
                                                  "Right Wall", "Rear Wall", "Left Wall"};
    for (size_t i = 0; i < rims.size(); ++i) {
        Face face = DefaultFace(set.wallBook, data.defaults);
        face.name = faceNames[i];
        face.rimCount = 3;
        face.rim = IdList(std::vector<std::int32_t>(rims[i].begin(), rims[i].end()));
        set.faces.push_back(face);
    }
    // Loudspeakers along the stage wall, aimed into the hall.
    for (int i = 1; i <= loudspeakers; ++i) {
        Loudspeaker s = DefaultLoudspeaker(i, set.hornBook, data.defaults);
        s.position = {w * i / (loudspeakers + 1), 0.5f, h * 0.6f};
        s.ver = -10;
        set.loudspeakers.push_back(s);
    }
    // One audience area over the floor behind the first quarter, 1.2 m up.
    AudienceArea area = DefaultArea(1);
    area.corners = {
        {{1, l / 4, 1.2f}, {w - 1, l / 4, 1.2f}, {w - 1, l - 1, 1.2f}, {1, l - 1, 1.2f}}};
    area.uSteps = 10;
    area.vSteps = 10;
    set.areas.push_back(area);
    // Seats: front, middle and rear of the audience on the centre line.
    for (int i = 1; i <= 3; ++i) {
        Seat seat = DefaultSeat(i);
        seat.position = {w / 2, l / 4 + (l * 3 / 4 - 1) * (i - 1) / 2.0f, 1.2f};
        set.seats.push_back(seat);
    }
    for (int kind = 1; kind <= 17; ++kind) WriteDefaultEntry(set, kind, data.defaults);

    StderrReport report;
    return MakeFolders(folder) && SaveOrvaProject(data, report, {folder, baseName}) == 0;
}

}  // namespace orva::cli
