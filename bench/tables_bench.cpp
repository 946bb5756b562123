// orva-bench-tables [benchmark options]: building the item tables of the
// list view. A table formats its cells only when the view shows them, so a
// table of a million vertices should be built in about the time one of a
// thousand takes; the aiming tables list their rows with the twins once,
// which grows with the items, but should stay linear: the time per row of a
// million items at most twice that of a thousand. Every measurement runs in
// the same process, nine times in random order, and the medians are printed
// as ratios:
//   vertex table of 1,000,000 / of 1,000        (goal: about 1)
//   first screen (build + 40 rows) 1,000,000 / 1,000   (goal: about 1)
//   aiming tables with twins (seats, loudspeakers), time per row of
//   1,000,000 items / of 1,000                  (goal: at most 2)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "data/defaults.h"
#include "data/item_set.h"
#include "navigator/tables.h"

namespace {

using namespace orva;

// Projects of n vertices, n seats and n loudspeakers, every seat and
// loudspeaker with a twin, built once per size.
const ProjectData& Project(std::int64_t n) {
    static std::map<std::int64_t, ProjectData> projects;
    auto [it, added] = projects.try_emplace(n);
    if (added) {
        ItemSet& s = it->second.set(0);
        for (int kind = 1; kind <= 17; ++kind) DefineKind(s, kind, it->second.defaults);
        s.rooms.push_back(DefaultRoom());  // symmetry on
        s.vertices.resize(static_cast<size_t>(n) + 1, DefaultVertex());
        for (size_t i = 1; i < s.vertices.size(); ++i)
            s.vertices[i].position = {static_cast<float>(i) * 0.01f, 1.5f, -2.25f};
        Seat seat = DefaultSeat(1);
        seat.kindFlags = kFlagHasTwin;
        s.seats.resize(static_cast<size_t>(n) + 1, seat);
        Loudspeaker speaker = DefaultLoudspeaker(1, s.hornBook, DefaultNames{});
        speaker.kindFlags = kFlagHasTwin;
        s.loudspeakers.resize(static_cast<size_t>(n) + 1, speaker);
    }
    return it->second;
}

void BM_VertexTable(benchmark::State& state) {
    const TableSources sources{Project(state.range(0))};
    for (auto _ : state) benchmark::DoNotOptimize(EntryTable(sources, 92));
}

void BM_FirstScreen(benchmark::State& state) {
    const TableSources sources{Project(state.range(0))};
    for (auto _ : state) {
        auto table = EntryTable(sources, 92);
        for (std::size_t row = 0; row < 40; ++row)
            for (int c = 0; c < table->columnCount(); ++c)
                benchmark::DoNotOptimize(table->cell(row, c));
    }
}

// An aiming table with twins (162 seats, 161 loudspeakers); its rows are
// counted, so that the time per row can be compared across sizes.
void AimingTable(benchmark::State& state, int entry) {
    const TableSources sources{Project(state.range(0))};
    std::size_t rows = 0;
    for (auto _ : state) {
        auto table = EntryTable(sources, entry);
        rows = table ? table->rowCount() : 0;
        benchmark::DoNotOptimize(table);
    }
    if (rows != 2 * static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("the table does not list every item and its twin");
}

void BM_SeatAimingTable(benchmark::State& state) {
    AimingTable(state, 162);
}

void BM_SpeakerAimingTable(benchmark::State& state) {
    AimingTable(state, 161);
}

BENCHMARK(BM_VertexTable)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_FirstScreen)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_SeatAimingTable)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_SpeakerAimingTable)->Arg(1000)->Arg(1000000);

// The median real time of every benchmark by its full name ("BM_X/1000"), in
// nanoseconds (the unit of these benchmarks).
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> median;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                std::string name = run.benchmark_name();
                median[name.substr(0, name.rfind("_median"))] = run.GetAdjustedRealTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    // In nanoseconds, the benchmarks' unit.
    double ns(const std::string& name) const {
        auto it = median.find(name);
        return it == median.end() ? 0 : it->second;
    }
    double ratio(const std::string& large, const std::string& small) const {
        const double a = ns(large), b = ns(small);
        return b <= 0 ? 0 : a / b;
    }
};

// The ns per item of an aiming table at 1,000 and 1,000,000 items and their
// ratio.
void PrintPerRow(const MedianReporter& reporter, const char* what, const std::string& name) {
    const double small = reporter.ns(name + "/1000") / 1000;
    const double large = reporter.ns(name + "/1000000") / 1000000;
    std::printf(
        "%s aiming table with twins, ns per item 1,000,000 / 1,000: %.2f (goal: at most 2; "
        "%.1f ns / %.1f ns)\n",
        what, small > 0 ? large / small : 0.0, large, small);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nvertex table 1,000,000 / 1,000: %.2f (goal: about 1)\n",
                reporter.ratio("BM_VertexTable/1000000", "BM_VertexTable/1000"));
    std::printf("first screen 1,000,000 / 1,000: %.2f (goal: about 1)\n",
                reporter.ratio("BM_FirstScreen/1000000", "BM_FirstScreen/1000"));
    PrintPerRow(reporter, "seat", "BM_SeatAimingTable");
    PrintPerRow(reporter, "loudspeaker", "BM_SpeakerAimingTable");
    benchmark::Shutdown();
    return 0;
}
