// orva-bench-generate FOLDER [NAME] [--scale N]: writes a large project with
// the program's own writer: 1,000,000 vertices on a grid, 2,000,000 edges,
// 1,000,000 faces of four edges each and 10,000 loudspeakers (each count
// divided by N with --scale, for quick trials).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/data_report.h"
#include "data/project_files.h"
#include "platform/files.h"
#include "text/text.h"

namespace {

using namespace orva;

// Sends both kinds of report to standard error, the procedure's name first; a trapped step is
// printed as an error during that procedure.
class StderrReport : public DataReport {
  public:
    void Show(const std::string& procedure, const std::string& text) override {
        std::fprintf(stderr, "%s: %s\n", procedure.c_str(), text.c_str());
    }
    void Trapped(const std::string& procedure, const std::string& step) override {
        std::fprintf(stderr, "Error during execution of %s: %s\n", procedure.c_str(), step.c_str());
    }
};

// The full-size counts; main divides each by the --scale value before Fill uses them.
struct Counts {
    std::int32_t vertices = 1'000'000;
    std::int32_t edges = 2'000'000;
    std::int32_t faces = 1'000'000;
    std::int32_t loudspeakers = 10'000;
};

// Fills set 0 with the 17 kinds, one room, one wall-book entry and one horn-book entry, which
// every face and loudspeaker names with id 1; each array gets count + 1 slots reserved.
void Fill(ProjectData& data, const Counts& n) {
    ItemSet& s = data.set(0);
    for (int kind = 1; kind <= 17; ++kind) DefineKind(s, kind, data.defaults);
    RoomRecord room = DefaultRoom();
    room.hallName = "Benchmark Hall";
    s.rooms.push_back(room);
    BookEntry concrete;
    concrete.name = "Concrete";
    concrete.baseName = "concrete";
    s.wallBook.entries.push_back(concrete);
    BookEntry horn;
    horn.name = "Horn12";
    horn.baseName = "horn12";
    s.hornBook.entries.push_back(horn);

    // Vertices on a square grid of `side` columns, 0.5 m apart.
    const std::int32_t side = std::max(2, static_cast<std::int32_t>(std::sqrt(n.vertices)));
    // Grid point to vertex id, counted from 1: with side 1000, column 3 of row 2 is 2003.
    auto vertexAt = [&](std::int32_t col, std::int32_t row) { return row * side + col + 1; };
    s.vertices.reserve(static_cast<size_t>(n.vertices) + 1);
    for (std::int32_t i = 0; i < n.vertices; ++i) {
        Vertex v = DefaultVertex();
        // x and y step 0.5 m per column and row, and z cycles through 0 to 0.6 over seven
        // vertices; with side 1000, vertex index 1234 lands at (117, 0.5, 0.2).
        v.position = {0.5f * static_cast<float>(i % side), 0.5f * static_cast<float>(i / side),
                      static_cast<float>(i % 7) * 0.1f};
        s.vertices.push_back(v);
    }
    // Edges: the grid's horizontal edge from each vertex, then its vertical
    // one, repeated over the grid until the count is reached.
    const std::int32_t rows = std::max(2, n.vertices / side);
    s.edges.reserve(static_cast<size_t>(n.edges) + 1);
    for (std::int32_t i = 0; i < n.edges; ++i) {
        // Every two edges share a cell, horizontal then vertical, and the cells wrap once all are
        // used. At full size that is 999 × 999 = 998,001 cells, so the last edges repeat earlier
        // cells. For i = 5 this gives cell 2, a vertical edge from vertex 3 to vertex 1003.
        std::int32_t cell = (i / 2) % ((side - 1) * (rows - 1));
        std::int32_t col = cell % (side - 1), row = cell / (side - 1);
        Edge e = DefaultEdge();
        e.ends = {vertexAt(col, row), i % 2 == 0 ? vertexAt(col + 1, row) : vertexAt(col, row + 1)};
        s.edges.push_back(e);
    }
    // Faces: one cell each, bounded by its bottom, right, top and left edges.
    const std::int32_t cells = (side - 1) * (rows - 1);
    s.faces.reserve(static_cast<size_t>(n.faces) + 1);
    const Face model = DefaultFace(s.wallBook, data.defaults);
    for (std::int32_t i = 0; i < n.faces; ++i) {
        std::int32_t cell = i % cells;
        auto edge = [&](std::int32_t c, int vertical) {
            // Edge id of cell c's horizontal (0) or vertical (1) edge, matching the order of the
            // edge loop and capped at the edge count. With side 1000, cell 0's rim is edges 1, 4,
            // 1999, 2: its own bottom, the next cell's left side as its right, the bottom of the
            // cell above as its top, and its own left.
            return std::min(n.edges, 2 * (c % (n.edges / 2)) + vertical + 1);
        };
        Face f = model;
        f.frontMaterial = "Concrete";
        f.frontMaterialId = 1;
        f.rimCount = 3;
        f.rim = IdList({edge(cell, 0), edge(cell + 1, 1), edge(cell + side - 1, 0), edge(cell, 1)});
        s.faces.push_back(std::move(f));
    }
    s.loudspeakers.reserve(static_cast<size_t>(n.loudspeakers) + 1);
    for (std::int32_t i = 1; i <= n.loudspeakers; ++i) {
        Loudspeaker l = DefaultLoudspeaker(i, s.hornBook, data.defaults);
        l.model = "Horn12";
        l.modelId = 1;
        // A hundred loudspeakers per row, 1 m apart at 3 m height, with their horizontal angle
        // cycling through 0–359.
        l.position = {static_cast<float>(i % 100), static_cast<float>(i / 100), 3.0f};
        l.hor = static_cast<float>(i % 360);
        s.loudspeakers.push_back(std::move(l));
    }
}

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: orva-bench-generate [--scale N] FOLDER [NAME]\n"
                 "\n"
                 "Writes a large project NAME (\"large\" by default) into FOLDER with the\n"
                 "program's own writer: 1,000,000 vertices, 2,000,000 edges, 1,000,000 faces\n"
                 "of four edges and 10,000 loudspeakers (about 360 MB), and prints the path\n"
                 "of its room data file.\n"
                 "\n"
                 "  --scale N   divide every count by N, for quick trials\n"
                 "  --help      show this help\n"
                 "  --          end of the options\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder, name = "large";
    int scale = 1;
    int positional = 0;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            Usage(stdout);
            return 0;
        } else if (options && arg == "--scale" && i + 1 < argc) {
            // atoi gives 0 for a non-number, and the max keeps scale at least 1, so the divisions
            // below never divide by zero. A --scale with no value after it falls to the
            // unknown-option branch.
            scale = std::max(1, std::atoi(argv[++i]));
        } else if (options && !arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "orva-bench-generate: unknown option %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        } else if (positional++ == 0) {
            folder = arg;
        } else {
            name = arg;
        }
    }
    if (folder.empty() || positional > 2) {
        Usage(stderr);
        return 2;
    }
    Counts n;
    n.vertices /= scale;
    n.edges /= scale;
    n.faces /= scale;
    // Loudspeakers never drop below one, however large the scale.
    n.loudspeakers = std::max(1, n.loudspeakers / scale);
    if (!MakeFolders(WithSlash(folder))) {
        std::fprintf(stderr, "Cannot create %s\n", folder.c_str());
        return 2;
    }
    ProjectData data;
    Fill(data, n);
    StderrReport report;
    // Failures are reported through StderrReport and end with status 2, the same as a bad command
    // line.
    if (SaveOrvaProject(data, report, {WithSlash(folder), name}) != 0) return 2;
    // The printed path is what a reader of the project is given: the folder, the project's base
    // name and .frd.
    std::printf("%s%s.frd\n", WithSlash(folder).c_str(), ProjectBaseName(name).c_str());
    return 0;
}
