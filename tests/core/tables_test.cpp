// The tables of the list view: headers and units, cells of every kind read
// through the accessors, twins in the aiming tables, the base tables with
// the libraries' texts, the recent projects, and ids that point nowhere.
#include "navigator/tables.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <regex>

#include "items_fixture.h"
#include "libraries/libraries.h"
#include "library_fixture.h"
#include "navigator/table_texts.h"

namespace orva {
namespace {

using Texts = std::vector<std::string>;

// Gathers the header of every column, from 0 up to columnCount(), so a whole header row can be
// compared in one EXPECT_EQ.
Texts Headers(const ListTable& t) {
    Texts out;
    for (int c = 0; c < t.columnCount(); ++c) out.push_back(t.header(c));
    return out;
}

// Reads one row through cell(row, c) for each column. The row number is not checked here: the
// table answers an out-of-range cell with an empty text, as the last checks of
// IdsThatPointNowhereShowErrorTexts show.
Texts Row(const ListTable& t, std::size_t row) {
    Texts out;
    for (int c = 0; c < t.columnCount(); ++c) out.push_back(t.cell(row, c));
    return out;
}

// Lists the key of every row in order, which is how the tests check where twin rows ("T-n") fall.
Texts Keys(const ListTable& t) {
    Texts out;
    for (std::size_t r = 0; r < t.rowCount(); ++r) out.push_back(t.key(r));
    return out;
}

// Every kind defined with its default entry, and a room (symmetry on).
ProjectData EmptyProject() {
    ProjectData data;
    ItemSet& s = data.set(0);
    // DefineKind gives each of the kinds 1 to 17 its default entry. The tables below list none of
    // these entries: an empty project shows zero rows, and the first item pushed after them gets
    // key "T1".
    for (int kind = 1; kind <= 17; ++kind) DefineKind(s, kind, data.defaults);
    s.rooms.push_back(DefaultRoom());
    return data;
}

TEST(Tables, LengthsShowInTheDisplayUnit) {
    ProjectData data = EmptyProject();
    // The coordinates are in metres. With factor 0.3048, x gives 3.048 / 0.3048 = "10.00" and z
    // gives 1.005 / 0.3048 ≈ 3.297, shown as "3.30". The tiny negative y shows as "0.00", without
    // a sign.
    data.set(0).vertices.push_back(testing::MakeVertex(3.048f, -0.001f, 1.005f));
    struct Case {
        float factor;
        Texts headers, row;
    };
    const Case cases[] = {
        {0.3048f, {"Vertex", "x [ft]", "y [ft]", "z [ft]"}, {"P1", "10.00", "0.00", "3.30"}},
        {1.0f, {"Vertex", "x [m]", "y [m]", "z [m]"}, {"P1", "3.05", "0.00", "1.00"}},
        // A factor that was never set shows metres, in the header as well.
        {0.0f, {"Vertex", "x [m]", "y [m]", "z [m]"}, {"P1", "3.05", "0.00", "1.00"}},
    };
    for (const auto& c : cases) {
        TableSources sources{data};
        sources.lengthFactor = c.factor;
        // Entry 92 is the vertex list; its header starts with "Vertex".
        auto table = EntryTable(sources, 92);
        ASSERT_TRUE(table);
        EXPECT_EQ(Headers(*table), c.headers) << c.factor;
        ASSERT_EQ(table->rowCount(), 1u);
        EXPECT_EQ(Row(*table, 0), c.row) << c.factor;
        // The row of the only pushed vertex keys as "T1", whatever the unit.
        EXPECT_EQ(table->key(0), "T1");
    }
}

TEST(Tables, HeadersAndWidthsOfEveryItemKind) {
    ProjectData data = EmptyProject();
    TableSources sources{data};
    sources.lengthFactor = 0.3048f;
    const Texts angles{"ver [°]", "hor [°]", "rot [°]"};
    auto with = [](Texts a, const Texts& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::pair<int, Texts> cases[] = {
        {7, {"Vertex", "x [ft]", "y [ft]", "z [ft]"}},
        {8, {"Edge", "From", "To"}},
        {9, {"Face", "Front Material", "Rear Material"}},
        {10, with({"Loudspeaker", "Speaker Model", "x [ft]", "y [ft]", "z [ft]"}, angles)},
        {11, {"Audience Area", "uSteps ", "vSteps ", "xShift [ft]", "yShift [ft]"}},
        {12, with({"Listener Seat", "x  [ft]", "y  [ft]", "z  [ft]"}, angles)},
        {14, with({"Lamp", "x [ft]", "y [ft]", "z [ft]"}, angles)},
        {17, with({"IR Emitter", "x [ft]", "y [ft]", "z [ft]"}, angles)},
    };
    for (const auto& [kind, headers] : cases) {
        auto table = ItemTable(sources, static_cast<ItemKind>(kind), false);
        ASSERT_TRUE(table) << kind;
        EXPECT_EQ(Headers(*table), headers) << kind;
        // With no textWidth set, every kind gets the same widths: 700 for the name column and 900
        // for each other column.
        EXPECT_EQ(table->columnWidth(0), 700);
        for (int c = 1; c < table->columnCount(); ++c) EXPECT_EQ(table->columnWidth(c), 900);
        EXPECT_EQ(table->rowCount(), 0u);
    }
    // Kinds outside 1 to 17 give no table, and so do 1, 5, 6, 13 and 15 inside that range.
    for (int kind : {0, 1, 5, 6, 13, 15, 18}) EXPECT_FALSE(ItemTable(sources, kind, false)) << kind;
}

TEST(Tables, CellsOfTheOtherKinds) {
    ProjectData data = EmptyProject();
    ItemSet& s = data.set(0);
    AudienceArea area = DefaultArea(1);
    // The surrounding spaces are dropped in the cell: the name shows as "Stalls".
    area.name = "  Stalls ";
    area.uSteps = 12;
    area.xShift = 0.5f;
    area.yShift = -1.25f;
    s.areas.push_back(area);
    Seat seat = DefaultSeat(1);
    seat.name = "Row A";
    seat.position = {1, 2, 1.2f};
    // The angles are stored as rot, ver, hor, but the columns show ver, hor, rot. So {180, -5,
    // 0.1} reads "-5", "0.1", "180", and the IR emitter's {0, 45, -12.5} reads "45", "-12.5", "0".
    seat.angles = {180, -5, 0.1f};  // rot, ver, hor
    s.seats.push_back(seat);
    IrEmitter ir = DefaultIrEmitter(1);
    ir.angles = {0, 45, -12.5f};
    s.irEmitters.push_back(ir);

    TableSources sources{data};
    // The "4" is the vSteps value that DefaultArea left unchanged. Lengths get two decimals,
    // counts none.
    EXPECT_EQ(Row(*EntryTable(sources, 96), 0), (Texts{"Stalls", "12", "4", "0.50", "-1.25"}));
    EXPECT_EQ(Row(*EntryTable(sources, 97), 0),
              (Texts{"Row A", "1.00", "2.00", "1.20", "-5", "0.1", "180"}));
    EXPECT_EQ(Row(*EntryTable(sources, 99), 0),
              (Texts{"IR1", "0.00", "0.00", "0.00", "45", "-12.5", "0"}));
}

// Geometry rows show the names the user gave; an unnamed item its label.
TEST(Tables, GeometryRowsShowTheirNamesOrTheirLabels) {
    ProjectData data = EmptyProject();
    testing::BuildSmallProject(data);
    ItemSet& s = data.set(0);
    // Index 0 holds the default entry, so vertices[1] is row 0 of table 92. Its name is shown with
    // its spaces dropped.
    s.vertices[1].name = " Stage Corner ";
    // An empty name falls back to the label, "P2".
    s.vertices[2].name = "";
    s.edges[1].name = "Front Edge";
    s.faces[1].name = "Floor";
    TableSources sources{data};
    EXPECT_EQ(Row(*EntryTable(sources, 92), 0)[0], "Stage Corner");
    EXPECT_EQ(Row(*EntryTable(sources, 92), 1)[0], "P2");
    // The edge's From and To cells use the same rule as the vertex rows, so they show the given
    // name or the label.
    EXPECT_EQ(Row(*EntryTable(sources, 93), 0), (Texts{"Front Edge", "Stage Corner", "P2"}));
    EXPECT_EQ(Row(*EntryTable(sources, 94), 0)[0], "Floor");
}

TEST(Tables, FacesShowTheRearMaterialOnlyWhenTwoFold) {
    ProjectData data;
    testing::BuildSmallProject(data);
    ItemSet& s = data.set(0);
    // Material ids index the material book: 1 shows "Concrete" and 2 shows "Zürich Holz".
    s.faces[1].frontMaterialId = 1;
    s.faces[1].rearMaterialId = 2;
    Face single = testing::MakeFace({1, 2, 3, 4});
    single.frontMaterialId = 2;
    single.rearMaterialId = 1;
    // This face is made without the two-fold flag, so its rear cell shows "-" although a rear id
    // is set.
    s.faces.push_back(single);

    auto table = EntryTable(TableSources{data}, 94);
    ASSERT_EQ(table->rowCount(), 2u);
    EXPECT_EQ(Row(*table, 0), (Texts{"F1", "Concrete", "Zürich Holz"}));
    EXPECT_EQ(Row(*table, 1), (Texts{"F2", "Zürich Holz", "-"}));
}

TEST(Tables, IdsThatPointNowhereShowErrorTexts) {
    ProjectData data;
    testing::BuildSmallProject(data);
    ItemSet& s = data.set(0);
    // The huge id shows "!ERROR!". The negative id -3 shows as the mirrored vertex's label with a
    // star, "P3*".
    s.edges.push_back(testing::MakeEdge(1000000000, -3));
    // Ids 0 and 12 are shown as plain labels, "P0" and "P12", not as errors.
    s.edges.push_back(testing::MakeEdge(0, 12));
    // The face's material ids point outside the book, 3 past the end and -1 before it, so both its
    // cells show "!ERROR!".
    Face face = testing::MakeFace({1, -2, 99}, kFlagTwoFold);
    face.frontMaterialId = 3;  // past the book's two entries
    face.rearMaterialId = -1;
    s.faces.push_back(face);
    s.loudspeakers[2].modelId = 7;
    const TableSources sources{data};

    auto edges = EntryTable(sources, 93);
    // The small project lists four edges, and the two pushed above make rows L5 and L6.
    ASSERT_EQ(edges->rowCount(), 6u);
    EXPECT_EQ(Row(*edges, 0), (Texts{"L1", "P1", "P2"}));
    EXPECT_EQ(Row(*edges, 4), (Texts{"L5", "!ERROR!", "P3*"}));
    EXPECT_EQ(Row(*edges, 5), (Texts{"L6", "P0", "P12"}));
    EXPECT_EQ(Row(*EntryTable(sources, 94), 1), (Texts{"F2", "!ERROR!", "!ERROR!"}));
    EXPECT_EQ(EntryTable(sources, 95)->cell(1, 1), "!ERROR!");

    // The project is read again while the table is shown: rows whose item
    // has gone keep their key and show error texts.
    s.edges.resize(3);
    // The table reads the project on each call. After the shrink the key of row 5 stays "T6",
    // while its cells become error texts.
    EXPECT_EQ(edges->key(5), "T6");
    EXPECT_EQ(Row(*edges, 5), (Texts{"!ERROR!", "!ERROR!", "!ERROR!"}));
    EXPECT_EQ(Row(*edges, 1), (Texts{"L2", "P2", "P3"}));
    // A row past the end, or a column past the edge table's three, gives an empty text.
    EXPECT_EQ(edges->cell(6, 0), "");
    EXPECT_EQ(edges->cell(0, 3), "");
}

TEST(Tables, AimingTablesListEachTwinAfterItsItem) {
    ProjectData data;
    testing::BuildSmallProject(data);
    const TableSources sources{data};

    auto aiming = EntryTable(sources, 161);
    ASSERT_TRUE(aiming);
    // A twin's key is the negated item number, placed straight after its item.
    EXPECT_EQ(Keys(*aiming), (Texts{"T1", "T-1", "T2"}));
    EXPECT_EQ(Row(*aiming, 0),
              (Texts{"Main L", "SPHERE", "3.00", "4.00", "5.00", "20", "30", "10"}));
    // The twin is the mirror image in x = 0.
    EXPECT_EQ(Row(*aiming, 1),
              (Texts{"Main L*", "SPHERE", "-3.00", "4.00", "5.00", "20", "-30", "-10"}));
    EXPECT_EQ(Row(*aiming, 2), (Texts{"Fill", "SPHERE", "0.00", "0.00", "0.00", "0", "0", "0"}));
    EXPECT_EQ(Keys(*EntryTable(sources, 171)), Keys(*aiming));
    // The item table itself lists no twins.
    EXPECT_EQ(Keys(*EntryTable(sources, 95)), (Texts{"T1", "T2"}));

    // With symmetry off, no twin rows are listed even though items still carry the twin flag.
    testing::SetSymmetry(data, false);
    EXPECT_EQ(Keys(*EntryTable(sources, 181)), (Texts{"T1", "T2"}));
}

// Tables of sizes on both sides of the stretch the twin flag pass reads
// ahead, with twins on some items only: every twin follows its own item,
// the last items' included.
TEST(Tables, AimingTablesFollowTheTwinFlagsOfEveryItem) {
    for (const ItemId n : {1, 2, 32, 33, 34, 100}) {
        SCOPED_TRACE(n);
        ProjectData data = EmptyProject();
        Texts expected;
        for (ItemId id = 1; id <= n; ++id) {
            Lamp l = DefaultLamp(id);
            // A twin on every third item and always on the last. For n = 4 the expected keys are
            // T1, T2, T3, T-3, T4, T-4.
            const bool twin = id % 3 == 0 || id == n;
            if (twin) l.kindFlags = kFlagHasTwin;
            data.set(0).lamps.push_back(l);
            expected.push_back("T" + std::to_string(id));
            if (twin) expected.push_back("T-" + std::to_string(id));
        }
        EXPECT_EQ(Keys(*EntryTable(TableSources{data}, 163)), expected);
    }
}

// 10000 items, each with a twin, give 20000 rows. The busy reports stay between two and five
// calls, from fraction 0 to fraction 1.
TEST(Tables, LongTwinScansReportProgressInStepsAndStopOnAbort) {
    ProjectData data = EmptyProject();
    const ItemId n = 10000;
    for (ItemId id = 1; id <= n; ++id) {
        Lamp l = DefaultLamp(id);
        l.kindFlags = kFlagHasTwin;
        data.set(0).lamps.push_back(l);
    }
    testing::FakeBusy busy;
    TableSources sources{data};
    sources.busy = &busy;

    auto table = EntryTable(sources, 163);
    EXPECT_EQ(table->rowCount(), 2u * n);
    EXPECT_EQ(table->key(2 * n - 1), "T-10000");
    ASSERT_GE(busy.calls.size(), 2u);
    EXPECT_LE(busy.calls.size(), 5u);
    EXPECT_EQ(busy.calls.front(), (testing::FakeBusy::Call{"Preparing List", 0, 0}));
    EXPECT_EQ(busy.calls.back(), (testing::FakeBusy::Call{"Preparing List", 1, 0}));

    // An abort keeps what was listed and still ends the report.
    busy.calls.clear();
    busy.abortRequested = true;
    table = EntryTable(sources, 183);
    EXPECT_GT(table->rowCount(), 0u);
    EXPECT_LT(table->rowCount(), 2u * n);
    // The listing stops only between whole pairs: with k items listed there are 2k rows, and the
    // last key is "T-k".
    EXPECT_EQ(table->key(table->rowCount() - 1), "T-" + std::to_string(table->rowCount() / 2));
    // Even after the abort, the last report sets the fraction to 1, which ends the report.
    EXPECT_EQ(busy.calls.back().fraction, 1);
}

// A speaker-model book of two entries in "models/": X12 without a file and
// Horn12 whose file is there.
struct SpeakerBook {
    testing::TempFolder tmp;
    ProjectData data = EmptyProject();
    std::string models = tmp.sub("models");
    SpeakerBook() {
        ItemSet& s = data.set(0);
        s.hornBook.paths = {"", models};
        s.hornBook.entries.push_back(testing::MakeEntry("X12", "x12", 1));
        s.hornBook.entries.push_back(testing::MakeEntry("Horn12", "horn12", 1));
        // The file is written in capitals, while the Path column shows "horn12.spk". The row still
        // reads its manufacturer, so the file is found.
        tmp.write("models/HORN12.SPK", "");
        Loudspeaker l = DefaultLoudspeaker(1, s.hornBook, data.defaults);
        // Spaces and case are ignored when matching a model to the book: " x12 " counts as a use
        // of "X12", which gives "Yes".
        l.model = " x12 ";
        s.loudspeakers.push_back(l);
    }
};

TEST(Tables, SpeakerModelsWithUseManufacturerAndPath) {
    SpeakerBook book;
    Libraries libraries;  // the built-in sphere library
    testing::FakeBusy busy;
    TableSources sources{book.data};
    sources.libraries = &libraries;
    sources.busy = &busy;

    auto table = EntryTable(sources, 100);
    ASSERT_TRUE(table);
    EXPECT_EQ(Headers(*table), (Texts{"Speaker Model", "Used", "Manufacturer", "Path"}));
    EXPECT_EQ(Keys(*table), (Texts{"T1", "T2"}));
    EXPECT_EQ(Row(*table, 0), (Texts{"X12", "Yes", "Could not open", book.models + "x12.spk"}));
    EXPECT_EQ(Row(*table, 1),
              (Texts{"Horn12", "No", "LOUDSPEAKER, Inc.", book.models + "horn12.spk"}));
    EXPECT_EQ(busy.calls.front(), (testing::FakeBusy::Call{"Preparing List", 0, 0}));
    EXPECT_EQ(busy.calls.back(), (testing::FakeBusy::Call{"Preparing List", 1, 0}));
    // The four busy calls are the opening 0, one call per entry, and the closing 1.
    EXPECT_EQ(busy.calls.size(), 4u);

    // Without libraries nothing can be opened.
    sources.libraries = nullptr;
    sources.busy = nullptr;
    // Without libraries the file that exists is not read either.
    EXPECT_EQ(EntryTable(sources, 100)->cell(1, 2), "Could not open");
}

TEST(Tables, WallMaterialsAreUsedByTheRearOnlyOfTwoFoldFaces) {
    testing::Script script{ORVA_BASE_SCRIPTED};
    Libraries libraries;
    // An empty text from LoadMaterialLibrary means the load worked.
    ASSERT_EQ(libraries.bases.LoadMaterialLibrary(ORVA_BASE_SCRIPTED), "");
    // Every description the scripted library returns is this one text.
    script.text("text", "Fair-faced concrete");

    ProjectData data;
    testing::BuildSmallProject(data);
    ItemSet& s = data.set(0);
    // Backslashes in a book path are shown as forward slashes: "C:/Walls/holz.mat".
    s.wallBook.paths = {"", "C:\\Walls\\"};
    s.wallBook.entries[2].pathIndex = 1;
    // The match ignores case, so "CONCRETE" marks "Concrete" as used.
    s.faces[1].rearMaterial = "CONCRETE";  // face 1 is two-fold
    Face single = testing::MakeFace({1, 2, 3, 4});
    // The rear material of a single face does not count, so "Zürich Holz" stays "No".
    single.rearMaterial = "Zürich Holz";
    s.faces.push_back(single);
    TableSources sources{data};
    sources.libraries = &libraries;
    // One twip per byte: the widths show what was measured.
    sources.textWidth = [](const std::string& text) { return static_cast<int>(text.size()); };

    auto table = EntryTable(sources, 102);
    EXPECT_EQ(Headers(*table), (Texts{"Wall Material", "Used", "Description", "Path"}));
    EXPECT_EQ(Row(*table, 0), (Texts{"Concrete", "Yes", "Fair-faced concrete", "concrete.mat"}));
    EXPECT_EQ(Row(*table, 1),
              (Texts{"Zürich Holz", "No", "Fair-faced concrete", "C:/Walls/holz.mat"}));
    EXPECT_EQ(
        script.calls("DLL_LoadMaterialType"),
        (Texts{"DLL_LoadMaterialType concrete.mat", "DLL_LoadMaterialType C:/Walls/holz.mat"}));
    // A width is the larger of 700 and the widest measured text, plus 400 in column 0 or 200
    // elsewhere. At one unit per byte every text is below 700.
    EXPECT_EQ(table->columnWidth(0), 700 + 400);
    EXPECT_EQ(table->columnWidth(1), 700 + 200);
    sources.textWidth = [](const std::string& text) { return 100 * static_cast<int>(text.size()); };
    table = EntryTable(sources, 102);
    // At 100 per byte the header "Wall Material" (13 bytes) gives 1300, which is more than 700.
    EXPECT_EQ(table->columnWidth(0), 1300 + 400);  // "Wall Material"
    EXPECT_EQ(table->columnWidth(2), 1900 + 200);  // "Fair-faced concrete"

    // A failed load, a negative script value, turns the description into "Could not open".
    script.set("load", -1);
    EXPECT_EQ(EntryTable(sources, 102)->cell(0, 2), "Could not open");
    // Textures are described by the same library; no face names one here.
    script.set("load", 0);
    s.tapeBook.entries.push_back(testing::MakeEntry("Oak", "oak"));
    EXPECT_EQ(Row(*EntryTable(sources, 103), 0),
              (Texts{"Oak", "No", "Fair-faced concrete", "oak.tex"}));
}

TEST(Tables, RecentProjectsWithTheirDateOrNotAvailable) {
    testing::TempFolder tmp;
    const std::string file = tmp.write("HALL.FRD", "");
    // Sets both the access and the change time to the same second, the one the date check below
    // uses.
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    ProjectData data;
    TableSources sources{data};
    sources.recent.push_back({tmp.path(), " hall "});
    sources.recent.push_back({tmp.path(), "gone"});
    // Eleven entries are given, but only ten rows are listed, the last keyed "T10".
    for (int i = 0; i < 9; ++i) sources.recent.push_back({"/nowhere/", "p" + std::to_string(i)});

    auto table = EntryTable(sources, 70);
    EXPECT_EQ(Headers(*table), (Texts{"Project", "Date", "Path"}));
    ASSERT_EQ(table->rowCount(), 10u);
    EXPECT_EQ(table->key(9), "T10");
    const Texts first = Row(*table, 0);
    EXPECT_EQ(first[0], "hall");
    // 2001-09-09 01:46:40 UTC, in whatever zone the test runs.
    EXPECT_TRUE(std::regex_match(first[1], std::regex(R"(2001-09-0[89] \d\d:\d\d:40)")))
        << first[1];
    EXPECT_EQ(first[2], tmp.path());
    EXPECT_EQ(Row(*table, 1), (Texts{"gone", "Not available", tmp.path()}));
    // The date column is at least as wide as a full date text plus 200.
    EXPECT_GE(table->columnWidth(1), DefaultTextWidth("2001-09-09 01:46:40") + 200);
}

TEST(Tables, EntriesWithoutATableGiveNone) {
    ProjectData data = EmptyProject();
    const TableSources sources{data};
    const std::pair<int, const char*> cases[] = {
        {70, "Project"},       {92, "Vertex"},         {99, "IR Emitter"},  {100, "Speaker Model"},
        {101, "Light Source"}, {104, "Radiator"},      {105, "Modulator"},  {161, "Loudspeaker"},
        {173, "Lamp"},         {182, "Listener Seat"}, {184, "IR Emitter"},
    };
    for (auto [entry, first] : cases) {
        auto table = EntryTable(sources, entry);
        ASSERT_TRUE(table) << entry;
        EXPECT_EQ(table->header(0), first) << entry;
    }
    // Entries such as 160, 165 or 185 lie near entries that do have tables, yet they give none.
    for (int entry : {0, 2, 81, 90, 106, 160, 165, 170, 185, 1000})
        EXPECT_FALSE(EntryTable(sources, entry)) << entry;
}

TEST(TableTexts, AnglesAreTheShortestTextOfTheSingle) {
    const std::pair<float, const char*> cases[] = {
        {45.0f, "45"},
        {0.1f, "0.1"},
        {-12.5f, "-12.5"},
        {123.456f, "123.456"},
        {1.0f / 3, "0.33333334"},
        {-0.0f, "0"},
        {1e-5f, "1e-05"},
        {1e20f, "1e+20"},
        {359.99f, "359.99"},
    };
    // AngleText writes the shortest text that reads back as the same float. 1/3 needs eight
    // digits, "0.33333334"; -0 prints as "0"; very small or large values use exponent form such as
    // "1e-05".
    for (auto [value, text] : cases) EXPECT_EQ(AngleText(value), text) << value;
}

}  // namespace
}  // namespace orva
