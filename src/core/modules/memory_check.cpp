#include "modules/memory_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>

#include "report/messages.h"

namespace orva {
namespace {

// More than this many digits is no memory figure; the line is then skipped.
constexpr std::size_t kMaxDigits = 15;
// /proc/meminfo is a few KB; a longer text is cut here.
constexpr std::size_t kMaxMeminfo = 1 << 16;

// The figures of "Key:   123 kB" lines by key; lines that do not read so
// are skipped, the first of a repeated key counts.
std::map<std::string, std::uint64_t, std::less<>> MeminfoFigures(std::string_view text) {
    std::map<std::string, std::uint64_t, std::less<>> figures;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) continue;
        std::size_t pos = colon + 1;
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        std::uint64_t value = 0;
        std::size_t digits = 0;
        while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(line[pos] - '0');
            ++pos;
            if (++digits > kMaxDigits) break;
        }
        if (digits == 0 || digits > kMaxDigits) continue;
        figures.emplace(std::string(line.substr(0, colon)), value);
    }
    return figures;
}

// part x 100 / whole, rounded down; 0 when there is no whole, 100 at most.
int Percent(std::uint64_t part, std::uint64_t whole) {
    if (whole == 0) return 0;
    if (part >= whole) return 100;
    return static_cast<int>(part * 100 / whole);
}

}  // namespace

std::optional<FreeResources> FreeResourcePercentages() {
    return std::nullopt;
}

std::optional<FreeResources> MemoryStatusPercentages(std::string_view meminfo) {
    auto figures = MeminfoFigures(meminfo);
    auto get = [&](std::string_view key) -> std::optional<std::uint64_t> {
        auto it = figures.find(key);
        if (it == figures.end()) return std::nullopt;
        return it->second;
    };
    auto total = get("MemTotal");
    auto available = get("MemAvailable");
    if (!available) available = get("MemFree");
    if (!total || *total == 0 || !available) return std::nullopt;
    FreeResources r;
    r.system = Percent(*available, *total);
    r.gdi = Percent(get("SwapFree").value_or(0), get("SwapTotal").value_or(0));
    std::uint64_t limit = get("CommitLimit").value_or(0);
    std::uint64_t committed = get("Committed_AS").value_or(limit);
    r.user = committed >= limit ? 0 : Percent(limit - committed, limit);
    return r;
}

std::optional<FreeResources> MemoryStatusPercentages() {
    // Its size reads as 0, so it is read to its end rather than by its size.
    const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text(kMaxMeminfo, '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(done);
    return MemoryStatusPercentages(text);
}

bool MemoryCheck(Ui& ui, const std::string& title, const std::optional<FreeResources>& free) {
    if (!free) return true;
    if (free->system >= kLowResourcePercent && free->gdi >= kLowResourcePercent &&
        free->user >= kLowResourcePercent)
        return true;
    return AffirmShow(ui, title,
                      "Starting this Orva Module needs more memory than currently available.\r"
                      "If you continue this may lead to problems. Do you want to proceed?");
}

}  // namespace orva
