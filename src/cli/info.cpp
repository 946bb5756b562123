// orva-cli info: what a project's file set holds, kind by kind.
#include <cstdio>

#include "cli_ui.h"
#include "commands.h"
#include "data/item_access.h"
#include "file_set.h"
#include "report/logs.h"
#include "text/text.h"

namespace orva::cli {

int RunInfo(const std::vector<std::string>& args) {
    if (args.size() != 1) return -1;
    CliUi ui;
    CliReport report(ui);
    FileSet set;
    // ReadFileSetAt fails only when the project cannot be found, so the table below is printed
    // even when the room was not read.
    if (!ReadFileSetAt(args[0], report, set)) return 2;

    // Hall and town come from the last room record of set 0.
    const RoomRecord& room = set.data.set(0).rooms.back();
    std::printf("project\t%s\t%s\n", Field(set.folder).c_str(), Field(set.name).c_str());
    std::printf("room\t%s\t%s\t%s\n", Field(CleanText(room.hallName.view())).c_str(),
                Field(CleanText(room.townName.view())).c_str(),
                RoomSymmetryOn(set.data, 0) ? "ON" : "OFF");
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        const KindRead& r = set.kinds[static_cast<size_t>(kind)];
        // kKindBond is never read, so its result column is "-".
        std::string result = kind == kKindBond        ? "-"
                             : r.code == kErrorMarker ? "error"
                                                      : std::to_string(r.code);
        std::string version = r.fileVersion ? std::to_string(*r.fileVersion) : "-";
        std::printf("%d\t%s\t%s\t%s\t%d\n", kind, KindCode(kind).c_str(), result.c_str(),
                    version.c_str(), ITEM_Count_ID(set.data, kind));
    }
    // The status 2 for an unread room comes only after the whole table has been printed, so
    // scripts still get the per-kind lines.
    if (!set.roomRead) {
        std::fprintf(stderr, "orva-cli: %s\n", set.reason.c_str());
        return 2;
    }
    return 0;
}

}  // namespace orva::cli
