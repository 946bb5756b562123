// orva-bench-list-view [benchmark options]: the report view of the main
// window's list showing a vertex table of 1,000,000 rows against one of
// 1,000 rows, each timed from handing the table to the view until its
// pending events are done and it has been painted (grabbed), on the
// offscreen platform. Prints the ratio of the medians (goal: at most 2):
// the view asks only for the rows on screen, so the table's length should
// hardly count.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/item_set.h"
#include "navigator/tables.h"
#include "navigator_images.h"
#include "navigator_list.h"
#include "platform/navigator_view.h"
#include "text/text.h"

namespace {

using namespace orva;

// The navigator's own item table of the vertices, cells made when asked for.
std::shared_ptr<const ListTable> VertexTable(const ProjectData& data) {
    return ItemTable(TableSources{.data = data}, kKindVertex, false);
}

// A project whose vertex array holds `count` items after the default entry.
std::unique_ptr<ProjectData> Vertices(std::size_t count) {
    auto data = std::make_unique<ProjectData>();
    auto& vertices = data->set(0).vertices;
    vertices.resize(count + 1);
    for (std::size_t i = 1; i <= count; ++i) {
        vertices[i].name = "V" + std::to_string(i);
        const float f = static_cast<float>(i % 9973);
        vertices[i].position = {f * 0.01f, f * 0.02f + 1.0f, 3.0f - f * 0.005f};
    }
    return data;
}

gui::NavigatorList* g_list = nullptr;
std::map<std::int64_t, std::unique_ptr<ProjectData>> g_data;  // rows -> project
std::map<std::int64_t, std::vector<double>> g_ms;             // rows -> each run's time

void BM_ShowTable(benchmark::State& state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    auto& data = g_data[state.range(0)];
    if (!data) data = Vertices(rows);
    for (auto _ : state) {
        g_list->clearList();
        QCoreApplication::processEvents();
        auto table = VertexTable(*data);
        const auto start = std::chrono::steady_clock::now();
        g_list->showTable(table);
        QCoreApplication::processEvents();
        g_list->report()->viewport()->grab();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        g_ms[state.range(0)].push_back(took.count() * 1e3);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ShowTable)
    ->Arg(1000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Runs of the two sizes interleaved, so that a busy spell of the machine
    // falls on both alike (a later flag on the command line can turn it off).
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, interleave.data());
    argc = static_cast<int>(args.size());
    benchmark::Initialize(&argc, args.data());
    gui::NavigatorImages images;
    gui::NavigatorList list(images);
    list.resize(1000, 700);
    list.show();
    QCoreApplication::processEvents();
    g_list = &list;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double shortTable = Median(g_ms[1000]);
    const double longTable = Median(g_ms[1000000]);
    if (shortTable > 0 && longTable > 0)
        std::printf(
            "\nshowing 1,000,000 rows: %.2f ms, 1,000 rows: %.2f ms (medians of %zu runs); "
            "ratio %.2f (goal: at most 2)\n",
            longTable, shortTable, g_ms[1000].size(), longTable / shortTable);
    return 0;
}
