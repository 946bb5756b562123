// orva-cli datacheck: which speaker models and wall materials of a file set
// cannot be found, and whether the set counts as data-checked.
#include <cstdio>

#include "commands.h"
#include "data/data_check.h"
#include "data/kinds.h"
#include "file_set.h"

namespace orva::cli {

int RunDataCheck(const std::vector<std::string>& args) {
    if (args.size() != 1) return -1;
    std::string folder, name;
    if (!FindProject(args[0], folder, name)) return 2;
    DataCheckResult result = orva::RunDataCheck(folder, name);
    if (!result.error.empty()) {
        std::fprintf(stderr, "orva-cli: Unhandled Error: DataCheck: %s (%s%s.frd)\n",
                     result.error.c_str(), folder.c_str(), name.c_str());
        return 2;
    }
    if ((result.presentKinds & kRequireRoomData) == 0) {
        std::fprintf(stderr, "orva-cli: the room data could not be read: %s%s.frd\n",
                     folder.c_str(), name.c_str());
        return 2;
    }
    std::string text = result.text();
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    std::fputs(text.c_str(), stdout);
    return result.anyFailed() ? 1 : 0;
}

}  // namespace orva::cli
