// orva-cli table: the table a catalogue entry shows in the list view, as
// tab-separated lines.
#include <charconv>
#include <cstdio>
#include <functional>

#include "cli_ui.h"
#include "commands.h"
#include "file_set.h"
#include "installation_libraries.h"
#include "navigator/tables.h"
#include "platform/posix_system.h"

namespace orva::cli {
namespace {

// Metres per foot; the table's lengths are multiplied by it when feet are asked for, otherwise by
// 1.
constexpr float kFeet = 0.3048f;

// The entries whose tables come from the project alone.
bool ProjectTableEntry(int entry) {
    // Only these four ranges are accepted; ParseEntry's -1 for bad text lies in none of them, so
    // "abc" is rejected here with the same message.
    return (entry >= 92 && entry <= 105) || (entry >= 161 && entry <= 164) ||
           (entry >= 171 && entry <= 174) || (entry >= 181 && entry <= 184);
}

int ParseEntry(const std::string& text) {
    int entry = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), entry);
    // The whole text must be digits: "92x", "" and " 92" fail, because from_chars stops early or
    // accepts neither whitespace nor '+'.
    if (error != std::errc() || end != text.data() + text.size()) return -1;
    return entry;
}

// Header and rows share columnCount, so every line has the same number of tab-separated fields,
// each passed through Field.
void PrintLine(const ListTable& table, const std::function<std::string(int)>& text) {
    std::string line;
    for (int c = 0; c < table.columnCount(); ++c) {
        if (c > 0) line += '\t';
        line += Field(text(c));
    }
    std::printf("%s\n", line.c_str());
}

}  // namespace

int RunTable(const std::vector<std::string>& plain, bool feet) {
    if (plain.size() != 2) return -1;
    const int entry = ParseEntry(plain[1]);
    if (!ProjectTableEntry(entry)) {
        std::fprintf(stderr,
                     "orva-cli: entry %s shows no table of a project (92..105, 161..164, "
                     "171..174, 181..184)\n",
                     plain[1].c_str());
        return 2;
    }
    CliUi ui;
    CliReport report(ui);
    FileSet set;
    if (!ReadFileSetAt(plain[0], report, set)) return 2;
    // Reading the set can succeed without its room file; without the room there is no project to
    // tabulate, and the set's reason is shown.
    if (!set.roomRead) {
        std::fprintf(stderr, "orva-cli: cannot read %s: %s\n", plain[0].c_str(),
                     set.reason.c_str());
        return 2;
    }
    // Libraries are looked up from the installation found next to this program, so the tables can
    // use its libraries.
    InstallationRegistry registry(InstallationRegistry::Locate(OwnProgramFolder()));
    Libraries libraries;
    LoadInstallationLibraries(registry, libraries);

    TableSources sources{set.data};
    sources.lengthFactor = feet ? kFeet : 1.0f;
    sources.libraries = &libraries;
    auto table = EntryTable(sources, entry);
    if (!table) {
        std::fprintf(stderr, "orva-cli: entry %d shows no table\n", entry);
        return 2;
    }
    // The header line comes first, then one line per row in row order.
    PrintLine(*table, [&](int c) { return table->header(c); });
    for (std::size_t row = 0; row < table->rowCount(); ++row)
        PrintLine(*table, [&](int c) { return table->cell(row, c); });
    return 0;
}

}  // namespace orva::cli
