// orva-cli labels: the label of every item of one kind, with its twin's.
#include <cstdio>
#include <cstdlib>

#include "cli_ui.h"
#include "commands.h"
#include "data/item_access.h"
#include "data/item_names.h"
#include "file_set.h"
#include "text/text.h"

namespace orva::cli {
namespace {

// A kind by number (1..17) or by code ("vt"); 0 when it is neither.
int ParseKind(const std::string& text) {
    for (int kind = kFirstKind; kind <= kLastKind; ++kind)
        if (EqualsNoCase(text, KindCode(kind)) || text == std::to_string(kind)) return kind;
    return 0;
}

}  // namespace

int RunLabels(const std::vector<std::string>& args) {
    if (args.size() != 2) return -1;
    int kind = ParseKind(args[1]);
    if (kind == 0) {
        std::fprintf(stderr, "orva-cli: no kind: %s (1..17 or a code such as vt)\n",
                     args[1].c_str());
        return 2;
    }
    CliUi ui;
    CliReport report(ui);
    FileSet set;
    if (!LoadFileSet(args[0], report, set)) return 2;
    const std::int32_t count = ITEM_Count_ID(set.data, kind);
    for (ItemId id = 1; id <= count; ++id) {
        std::string twin = ITEM_Twin_ID(set.data, kind, id)
                               ? Field(ITEM_Label_ID(set.data, kind, -id))
                               : std::string("-");
        std::printf("%d\t%s\t%s\n", id, Field(ITEM_Label_ID(set.data, kind, id)).c_str(),
                    twin.c_str());
    }
    return 0;
}

}  // namespace orva::cli
