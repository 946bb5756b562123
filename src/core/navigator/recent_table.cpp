// The recent-projects table: each remembered project with the time its room
// data file was last written, or "Not available" when it is gone.
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "navigator/entry_tables.h"
#include "navigator/stored_table.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// The local modification time of a file (found without case) as
// "yyyy-mm-dd hh:mm:ss"; nullopt when it is no regular file.
std::optional<std::string> FileDateText(const std::string& path) {
    struct stat st {};
    if (!FileExists(path) || ::stat(ResolveNoCase(path).c_str(), &st) != 0) return std::nullopt;
    std::string text = LocalTimeText(st.st_mtime, "%Y-%m-%d %H:%M:%S");
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

std::shared_ptr<const ListTable> RecentTable(const TableSources& sources) {
    auto table = std::make_shared<StoredTable>(std::vector<std::string>{"Project", "Date", "Path"},
                                               sources.textWidth);
    const size_t count = std::min(sources.recent.size(), static_cast<size_t>(kMaxRecentProjects));
    for (size_t i = 0; i < count; ++i) {
        const RecentProject& p = sources.recent[i];
        const std::string name = Trim(p.name);
        const auto date = FileDateText(WithSlash(p.folder) + name + ".frd");
        table->addRow("T" + std::to_string(i + 1),
                      {name, date.value_or("Not available"), p.folder});
    }
    return table;
}

}  // namespace orva
