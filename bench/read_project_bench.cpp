// orva-bench-read PATH/NAME.frd [benchmark options]: measures reading, opening
// and saving a project against what the machine needs to move its bytes at
// all, every measurement in the same run, on the same files, after the same
// warm-up, nine times each in random order, first the reads in memory
// (warm, then cold), then the work on disk, then the references
// (--benchmark_repetitions=N and --benchmark_enable_random_interleaving=false
// change that). The reads are measured twice:
//   warm         right after the previous run (whose memory was freed)
//   cold         after the memory of the previous run was freed and
//                kColdSeconds passed with nothing to do, as when the user
//                opens a project after a pause; the kernel (and the
//                virtual machine below it) may have taken the freed pages
//                back by then, and refaulting them costs more
// The measurements:
//   read floor   every byte of the file set read() into memory, one buffer
//                per file, on plain pages as the reader's records are (the
//                same floor on huge pages, each buffer mapped in one call
//                before the read, is timed warm as a reference: it is
//                faster at best but swings widely from run to run here)
//   read         the whole project into memory as opening does (every kind
//                but 6, no book completion)
//   copy floor   the set's bytes copied file by file into new files with
//                read()/write(), each file flushed to disk as the program's
//                own copies are
//   open         what the user waits for: the set copied into a fresh
//                working folder (CopyFileSetIn), read (as above) and the
//                working copy written (SaveOrvaProject); each step is also
//                timed apart
//   save         the working copy copied back over a project (CopyFileSetBack)
// and reports the medians as ratios:
//   read / read floor, warm and cold   (goal: at most 1.5 each)
//   peak memory of reading / file set  (goal: at most 1.4)
//   open / (copy floor + read floor)   (goal: at most 3)
//   save / copy floor
// Peak memory is the largest resident set (ru_maxrss, from wait4) of a
// forked child that does nothing but read the project, the median of three,
// so nothing else the benchmark allocates counts; it includes what the
// process held before reading (printed too). cp is timed too, as a
// reference; it copies inside the kernel and keeps nothing in memory. cp is
// started with an argument vector, never through a shell.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/project_files.h"
#include "platform/files.h"
#include "project/file_set.h"
#include "text/paths.h"
#include "text/text.h"

extern char** environ;

namespace {

using namespace orva;

// Every kind but the bonds, which live in memory only: the mask opening uses.
constexpr std::int32_t kOpenMask = 0x3FFFE & ~(1 << kKindBond);
constexpr int kMemoryRuns = 3;
// How long a cold read waits, with the memory of the previous run freed.
constexpr int kColdSeconds = 4;

struct Project {
    std::string folder, name;
    std::vector<std::string> files;  // the kind files that exist
    std::int64_t bytes = 0;
    std::string scratch;  // everything the benchmark writes goes here
};
Project g_project;

std::string Scratch(const std::string& sub) {
    return g_project.scratch + sub + "/";
}

std::string FileNameOf(const std::string& path) {
    std::string folder, file;
    SplitPath(path, folder, file);
    return file;
}

bool Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An empty folder (made afresh).
bool FreshFolder(const std::string& folder) {
    RemoveTree(folder);
    return MakeFolders(folder);
}

// Hands freed memory back, so that every run starts as the first one of a
// process does (and pays no clean-up of the last).
void ForgetData(ProjectData& data) {
    { ProjectData gone = std::move(data); }
    ::malloc_trim(0);
}

// Madvises the whole pages of `size` inside [p, p + bytes) (aligned to
// `size`; nothing when none fits).
void AdviseAligned(void* p, size_t bytes, std::uintptr_t size, int advice) {
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t begin = (start + size - 1) / size * size;
    const std::uintptr_t end = (start + bytes) / size * size;
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}

// Puts a buffer on huge pages (whole, aligned 2 MB blocks) and maps it for
// writing at once: the cheapest way found to have the kernel fill fresh
// memory with a read(), when it has huge pages to spare.
void MapForRead(void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
    AdviseAligned(p, bytes, std::uintptr_t{2} << 20, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    AdviseAligned(p, bytes, static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)),
                  MADV_POPULATE_WRITE);
#endif
}

// Reads the whole file into one buffer. With `hugePages`, the buffer is put
// on huge pages and mapped before the read.
bool ReadWhole(const std::string& path, bool hugePages, std::unique_ptr<char[]>& buffer) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    const auto size = static_cast<size_t>(st.st_size);
    if (ok) {
        buffer.reset(new char[std::max<size_t>(size, 1)]);
        if (hugePages) MapForRead(buffer.get(), size);
        size_t done = 0;
        while (ok && done < size) {
            ssize_t n = ::read(fd, buffer.get() + done, size - done);
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}

bool ReadFloor(bool hugePages) {
    std::vector<std::unique_ptr<char[]>> buffers(g_project.files.size());
    bool ok = true;
    for (size_t i = 0; i < g_project.files.size(); ++i)
        ok = ReadWhole(g_project.files[i], hugePages, buffers[i]) && ok;
    benchmark::DoNotOptimize(buffers.data());
    return ok;
}

// Copies a file with read() and write() into a new file; `flush` syncs it
// to disk, as the program's copies do.
bool CopyPlain(const std::string& from, const std::string& to, bool flush) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return false;
    }
    static std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
            ok = w > 0;
            done += w;
        }
        if (!ok) break;
    }
    if (flush) ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    return ok;
}

// Before a cold run: the memory of the last run is handed back (it was
// freed already) and the process waits kColdSeconds, out of the timing.
void Rest(benchmark::State& state, bool cold) {
    if (!cold) return;
    state.PauseTiming();
    ::malloc_trim(0);
    std::this_thread::sleep_for(std::chrono::seconds(kColdSeconds));
    state.ResumeTiming();
}

void ReadFloorRuns(benchmark::State& state, bool hugePages, bool cold) {
    for (auto _ : state) {
        Rest(state, cold);
        if (!ReadFloor(hugePages)) state.SkipWithError("read failed");
        state.PauseTiming();
        ::malloc_trim(0);  // as after the reads: the next run gets fresh pages
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * g_project.bytes);
}

void BM_ReadFloor(benchmark::State& state) {
    ReadFloorRuns(state, false, false);
}

void BM_ReadFloorCold(benchmark::State& state) {
    ReadFloorRuns(state, false, true);
}

// The floor on huge pages, warm only: a reference.
void BM_ReadFloorHugePages(benchmark::State& state) {
    ReadFloorRuns(state, true, false);
}

void ReadProjectRuns(benchmark::State& state, bool cold) {
    QuietReport report;
    for (auto _ : state) {
        Rest(state, cold);
        ProjectData data;
        if (i_ReadOrvaProject(data, report, {g_project.folder, g_project.name}, kOpenMask) != 0)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(data);
        state.PauseTiming();
        ForgetData(data);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * g_project.bytes);
}

void BM_ReadProject(benchmark::State& state) {
    ReadProjectRuns(state, false);
}

void BM_ReadProjectCold(benchmark::State& state) {
    ReadProjectRuns(state, true);
}

void CopyFloor(benchmark::State& state, bool flush) {
    const std::string target = Scratch(flush ? "copy" : "copy-unsynced");
    for (auto _ : state) {
        state.PauseTiming();
        FreshFolder(target);
        state.ResumeTiming();
        for (const auto& f : g_project.files)
            if (!CopyPlain(f, target + FileNameOf(f), flush)) state.SkipWithError("copy failed");
    }
    RemoveTree(target);
    state.SetBytesProcessed(state.iterations() * g_project.bytes);
}

void BM_CopyFloor(benchmark::State& state) {
    CopyFloor(state, true);
}

void BM_CopyFloorUnsynced(benchmark::State& state) {
    CopyFloor(state, false);
}

void BM_Cp(benchmark::State& state) {
    const std::string target = Scratch("cp");
    for (auto _ : state) {
        state.PauseTiming();
        FreshFolder(target);
        std::vector<std::string> args{"cp"};
        args.insert(args.end(), g_project.files.begin(), g_project.files.end());
        args.push_back(target);
        state.ResumeTiming();
        if (!Spawn(args)) state.SkipWithError("cp failed");
    }
    RemoveTree(target);
    state.SetBytesProcessed(state.iterations() * g_project.bytes);
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The steps are counted apart too (copy_ms, read_ms, write_ms).
void BM_Open(benchmark::State& state) {
    QuietReport report;
    const std::string work = Scratch("open.or$");
    for (auto _ : state) {
        state.PauseTiming();
        FreshFolder(work);
        ProjectData data;
        state.ResumeTiming();
        std::string error;
        const auto start = Clock::now();
        if (!CopyFileSetIn(g_project.folder, g_project.name, work, g_project.name, &error))
            state.SkipWithError(error.c_str());
        const auto copied = Clock::now();
        if (i_ReadOrvaProject(data, report, {work, g_project.name}, kOpenMask) != 0)
            state.SkipWithError("read failed");
        const auto read = Clock::now();
        if (SaveOrvaProject(data, report, {work, g_project.name}) != 0)
            state.SkipWithError("save failed");
        const auto written = Clock::now();
        state.PauseTiming();
        state.counters["copy_ms"] = Ms(start, copied);
        state.counters["read_ms"] = Ms(copied, read);
        state.counters["write_ms"] = Ms(read, written);
        ForgetData(data);
        state.ResumeTiming();
    }
    RemoveTree(work);
    state.SetBytesProcessed(state.iterations() * g_project.bytes);
}

// Saves a working copy over a project that holds the same set.
void BM_Save(benchmark::State& state) {
    const std::string work = Scratch("work.or$"), saved = Scratch("saved");
    std::string error;
    if (!FreshFolder(work) || !FreshFolder(saved) ||
        !CopyFileSetIn(g_project.folder, g_project.name, work, g_project.name, &error) ||
        !CopyFileSetIn(g_project.folder, g_project.name, saved, g_project.name, &error)) {
        state.SkipWithError(("cannot prepare the save: " + error).c_str());
        return;
    }
    for (auto _ : state)
        if (!CopyFileSetBack(work, g_project.name, saved, g_project.name, error))
            state.SkipWithError(error.c_str());
    RemoveTree(work);
    RemoveTree(saved);
    state.SetBytesProcessed(state.iterations() * g_project.bytes);
}

// Keeps the median real time of each benchmark's repetitions (the machine
// may be busy with other work; the median is the steadier measure).
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> medianMs;
    std::int64_t repetitions = 0;
    std::map<std::string, double> medianCounters;  // "benchmark.counter"
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find('/'));
            medianMs[name] = run.GetAdjustedRealTime();
            repetitions = run.repetitions;
            for (const auto& [counter, value] : run.counters)
                medianCounters[name + "." + counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double ms(const std::string& name) const {
        auto it = medianMs.find(name);
        return it == medianMs.end() ? 0 : it->second;
    }
    double counter(const std::string& name) const {
        auto it = medianCounters.find(name);
        return it == medianCounters.end() ? 0 : it->second;
    }
};

std::int64_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<std::int64_t>(resident) * ::sysconf(_SC_PAGESIZE);
}

// The peak resident set of a child that reads the project and exits: the
// process as it stands (its resident set at the fork) plus what reading
// needs at its peak. -1 when it failed.
std::int64_t PeakOfReading() {
    pid_t pid = ::fork();
    if (pid == 0) {
        QuietReport report;
        ProjectData data;
        int code = i_ReadOrvaProject(data, report, {g_project.folder, g_project.name}, kOpenMask);
        ::_exit(code == 0 ? 0 : 1);
    }
    if (pid < 0) return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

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
    g_project.scratch = g_project.folder + "bench-scratch/";
    return !g_project.files.empty() && FreshFolder(g_project.scratch);
}

void Register(const char* name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, fn)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: orva-bench-read [BENCHMARK OPTIONS] PATH/NAME.frd\n"
                 "\n"
                 "Measures reading, opening and saving the project against floors taken\n"
                 "in the same run (every byte read into memory on plain pages; the set\n"
                 "copied with read/write) and prints the medians as ratios: read / read floor, warm\n"
                 "and cold (cold: after the memory of the previous read was freed and\n"
                 "%d s passed; goal: at most 1.5 each), peak memory of reading / file set\n"
                 "(goal: at most 1.4), open / (copy floor + read floor) (goal: at most 3),\n"
                 "save / copy floor.\n"
                 "\n"
                 "  --benchmark_...   the options of Google Benchmark, such as\n"
                 "                    --benchmark_format=json\n"
                 "  --help            show this help\n",
                 kColdSeconds);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage(stdout);
            return 0;
        }
    }
    // Defaults that the command line can change (its flags come later and
    // win): nine runs of each, interleaved, so that a busy spell of the
    // machine falls on every measurement, and only their statistics shown.
    std::string defaults[] = {"--benchmark_enable_random_interleaving=true",
                              "--benchmark_repetitions=9",
                              "--benchmark_report_aggregates_only=true"};
    std::vector<char*> args(argv, argv + argc);
    for (auto& d : defaults) args.insert(args.begin() + 1, d.data());
    argc = static_cast<int>(args.size());
    argv = args.data();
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
    // The same warm-up for everything: the files in the page cache, the
    // reader's code and the allocator run once.
    ReadFloor(false);
    {
        QuietReport report;
        ProjectData data;
        i_ReadOrvaProject(data, report, {g_project.folder, g_project.name}, kOpenMask);
        ForgetData(data);
    }
    const double baseline = static_cast<double>(ResidentBytes());
    std::vector<double> peaks;
    for (int i = 0; i < kMemoryRuns; ++i)
        if (std::int64_t peak = PeakOfReading(); peak > 0)
            peaks.push_back(static_cast<double>(peak));

    Register("BM_ReadFloor", BM_ReadFloor);
    Register("BM_ReadProject", BM_ReadProject);
    Register("BM_ReadFloorCold", BM_ReadFloorCold);
    Register("BM_ReadProjectCold", BM_ReadProjectCold);
    Register("BM_CopyFloor", BM_CopyFloor);
    Register("BM_Open", BM_Open);
    Register("BM_Save", BM_Save);
    Register("BM_ReadFloorHugePages", BM_ReadFloorHugePages);
    Register("BM_CopyFloorUnsynced", BM_CopyFloorUnsynced);
    Register("BM_Cp", BM_Cp);
    MedianReporter reporter;
    if (benchmark::GetBenchmarkFilter().empty()) {
        // Groups, each interleaved within itself: the reads in memory, warm
        // and then cold, the work on disk, whose writeback and freed page
        // cache would otherwise fall on the reads at random and blur their
        // ratio, and last the floor on huge pages, a reference that takes
        // what huge pages the kernel has left and is kept apart from the rest.
        benchmark::RunSpecifiedBenchmarks(&reporter, "^BM_Read(Floor|Project)/");
        benchmark::RunSpecifiedBenchmarks(&reporter, "^BM_Read(Floor|Project)Cold/");
        benchmark::RunSpecifiedBenchmarks(&reporter, "^BM_(Copy|Open|Save|Cp)");
        benchmark::RunSpecifiedBenchmarks(&reporter, "^BM_ReadFloorHugePages");
    } else {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    RemoveTree(g_project.scratch);

    const double files = static_cast<double>(g_project.bytes);
    const double readFloor = reporter.ms("BM_ReadFloor"), read = reporter.ms("BM_ReadProject");
    const double coldFloor = reporter.ms("BM_ReadFloorCold");
    const double coldRead = reporter.ms("BM_ReadProjectCold");
    const double copyFloor = reporter.ms("BM_CopyFloor"), open = reporter.ms("BM_Open");
    const double save = reporter.ms("BM_Save");
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("\nfile set: %.1f MB in %zu files; medians of %lld runs (memory: %zu runs)\n",
                files / 1e6, g_project.files.size(), static_cast<long long>(reporter.repetitions),
                peaks.size());
    std::printf("read floor: every byte read() into memory on plain pages\n");
    std::printf("read / read floor, warm:           %5.2f  (goal <= 1.5; %.0f ms / %.0f ms)\n",
                ratio(read, readFloor), read, readFloor);
    std::printf("read / read floor, cold:           %5.2f  (goal <= 1.5; %.0f ms / %.0f ms)\n",
                ratio(coldRead, coldFloor), coldRead, coldFloor);
    std::printf(
        "  cold: after the memory of the previous run was freed and %d s passed; "
        "cold / warm: read %.2f, floor %.2f\n",
        kColdSeconds, ratio(coldRead, read), ratio(coldFloor, readFloor));
    if (!peaks.empty())
        std::printf(
            "peak memory of reading / file set: %5.2f  (goal <= 1.4; %.1f MB, of which "
            "%.1f MB before reading)\n",
            Median(peaks) / files, Median(peaks) / 1e6, baseline / 1e6);
    std::printf(
        "open / (copy floor + read floor):  %5.2f  (goal <= 3; %.0f ms / (%.0f + %.0f) ms)\n",
        ratio(open, copyFloor + readFloor), open, copyFloor, readFloor);
    std::printf(
        "  open's steps (medians of each): copy in %.0f ms, read %.0f ms, write the "
        "working copy %.0f ms\n",
        reporter.counter("BM_Open.copy_ms"), reporter.counter("BM_Open.read_ms"),
        reporter.counter("BM_Open.write_ms"));
    std::printf("save / copy floor:                 %5.2f  (%.0f ms / %.0f ms)\n",
                ratio(save, copyFloor), save, copyFloor);
    std::printf(
        "for reference: read floor on huge pages %.0f ms warm; copy floor without flushing "
        "%.0f ms, cp %.0f ms\n",
        reporter.ms("BM_ReadFloorHugePages"), reporter.ms("BM_CopyFloorUnsynced"),
        reporter.ms("BM_Cp"));
    return 0;
}
