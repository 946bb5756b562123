// Feeds arbitrary bytes to the readers of the program's project lists and
// options: OrvaMain.ini, a project's options file and ORVASubF.ini. They must
// never crash, hang or read out of bounds; what OrvaMain.ini yields must
// survive writing and reading again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "project/main_ini.h"
#include "project/options_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    orva::MainIni ini = orva::DecodeMainIni(bytes);
    if (ini.recent.size() > orva::kMaxRecentProjects) std::abort();
    orva::MainIni again = orva::DecodeMainIni(orva::EncodeMainIni(ini));
    if (again.recent.size() != ini.recent.size()) std::abort();

    orva::OutputFolderTable table;
    orva::DecodeOutputFolderList(bytes, table);
    orva::OutputFolderNames names;
    orva::DecodeOutputFolderNames(bytes, names);
    return 0;
}
