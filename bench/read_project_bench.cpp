// orva-bench-read PATH/NAME.frd [benchmark options]: reads the whole project
// into memory as opening a project does (every kind, no book completion) and
// copies its file set with cp, in the same run, then reports
//   read time / copy time   (goal: at most 3)
//   peak memory / file size (goal: at most 2)
// cp is started with an argument vector, never through a shell.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/project_files.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

extern char** environ;

namespace {

using namespace orva;

class QuietReport : public DataReport {
  public:
    void Show(const std::string&, const std::string&) override {}
    void Trapped(const std::string&, const std::string&) override {}
};

struct Project {
    std::string folder, name;
    std::vector<std::string> files;  // the kind files that exist
    std::int64_t bytes = 0;
    std::string copyFolder;
};
Project g_project;

bool Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ClearCopy() {
    for (const auto& f : g_project.files) {
        std::string folder, file;
        SplitPath(f, folder, file);
        RemoveFile(g_project.copyFolder + file);
    }
}

void BM_CopyFileSet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ClearCopy();
        std::vector<std::string> args{"cp"};
        args.insert(args.end(), g_project.files.begin(), g_project.files.end());
        args.push_back(g_project.copyFolder);
        state.ResumeTiming();
        if (!Spawn(args)) state.SkipWithError("cp failed");
    }
    ClearCopy();
    state.SetBytesProcessed(state.iterations() * g_project.bytes);
}

std::int64_t PeakResidentBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}

void BM_ReadProject(benchmark::State& state) {
    QuietReport report;
    for (auto _ : state) {
        ProjectData data;
        if (i_ReadOrvaProject(data, report, {g_project.folder, g_project.name}, 0x3FFFE) != 0)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(data);
        state.PauseTiming();
        {
            ProjectData gone = std::move(data);  // freed outside the timing
        }
        // Hand the freed memory back, so that every read starts as the
        // first one of a process does (and pays no clean-up of the last).
        ::malloc_trim(0);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * g_project.bytes);
    state.counters["peak_MB"] = static_cast<double>(PeakResidentBytes()) / 1e6;
}

// Keeps the median real time of each benchmark's repetitions (the machine
// may be busy with other work; the median is the steadier measure).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    double copySeconds = 0, readSeconds = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            double seconds = run.GetAdjustedRealTime();  // both in milliseconds
            if (run.benchmark_name().find("BM_CopyFileSet") == 0) copySeconds = seconds;
            if (run.benchmark_name().find("BM_ReadProject") == 0) readSeconds = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

bool FindProject(const std::string& path) {
    std::string folder, file;
    SplitPath(ResolveNoCase(path), folder, file);
    if (!EndsWithNoCase(file, ".frd")) return false;
    g_project.folder = folder.empty() ? CurrentFolder() : folder;
    g_project.name = file.substr(0, file.size() - 4);
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        std::string name = KindFileName(g_project.folder, ProjectBaseName(g_project.name), kind);
        std::int64_t size = FileSizeOf(name);
        if (size < 0) continue;
        g_project.files.push_back(ResolveNoCase(name));
        g_project.bytes += size;
    }
    g_project.copyFolder = g_project.folder + "bench-copy/";
    return !g_project.files.empty() && MakeFolder(g_project.copyFolder);
}

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: orva-bench-read [BENCHMARK OPTIONS] PATH/NAME.frd\n"
                 "\n"
                 "Reads the whole project into memory as opening a project does and copies\n"
                 "its file set with cp, five times each, and prints the medians as ratios:\n"
                 "read time over copy time (goal: at most 3) and peak memory over the size\n"
                 "of the files (goal: at most 2).\n"
                 "\n"
                 "  --benchmark_...   the options of Google Benchmark, such as\n"
                 "                    --benchmark_format=json\n"
                 "  --help            show this help\n");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage(stdout);
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    // What Google Benchmark did not take is the project, or a mistake.
    std::vector<std::string> rest;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && !arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "orva-bench-read: unknown option %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.size() != 1 || !FindProject(rest[0])) {
        Usage(stderr);
        return 2;
    }
    // Both measurements start from files in the page cache.
    Spawn({"cat", g_project.files.front()});
    benchmark::RegisterBenchmark("BM_CopyFileSet", BM_CopyFileSet)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_ReadProject", BM_ReadProject)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RemoveTree(g_project.copyFolder);

    const double peak = static_cast<double>(PeakResidentBytes());
    const double files = static_cast<double>(g_project.bytes);
    std::printf("\nfile set: %.1f MB in %zu files\n", files / 1e6, g_project.files.size());
    if (reporter.copySeconds > 0)
        std::printf("read / cp time:          %.2f  (goal <= 3)\n",
                    reporter.readSeconds / reporter.copySeconds);
    std::printf("peak memory / file size: %.2f  (goal <= 2; peak %.1f MB)\n", peak / files,
                peak / 1e6);
    return 0;
}
