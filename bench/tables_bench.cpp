// orva-bench-tables [benchmark options]: building the item tables of the
// list view. A table formats its cells only when the view shows them, so a
// table of a million vertices should be built in about the time one of a
// thousand takes; the aiming tables list their rows with the twins once,
// which grows with the items. Every measurement runs in the same process,
// nine times in random order, and the medians are printed as ratios:
//   vertex table of 1,000,000 / of 1,000        (goal: about 1)
//   first screen (build + 40 rows) 1,000,000 / 1,000   (goal: about 1)
//   aiming table with twins of 100,000 seats / of 1,000 (for reference)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "data/defaults.h"
#include "data/item_set.h"
#include "navigator/tables.h"

namespace {

using namespace orva;

// Projects of n vertices and of n seats with twins, built once per size.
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
        if (n <= 100000) {
            Seat seat = DefaultSeat(1);
            seat.kindFlags = kFlagHasTwin;
            s.seats.resize(static_cast<size_t>(n) + 1, seat);
        }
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

void BM_SeatAimingTable(benchmark::State& state) {
    const TableSources sources{Project(state.range(0))};
    for (auto _ : state) benchmark::DoNotOptimize(EntryTable(sources, 162));
}

BENCHMARK(BM_VertexTable)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_FirstScreen)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_SeatAimingTable)->Arg(1000)->Arg(100000);

// The median real time of every benchmark by its full name ("BM_X/1000").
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
    double ratio(const std::string& large, const std::string& small) const {
        auto a = median.find(large), b = median.find(small);
        return a == median.end() || b == median.end() || b->second <= 0 ? 0 : a->second / b->second;
    }
};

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
    std::printf("seat aiming table with twins 100,000 / 1,000: %.2f (grows with the items)\n",
                reporter.ratio("BM_SeatAimingTable/100000", "BM_SeatAimingTable/1000"));
    benchmark::Shutdown();
    return 0;
}
