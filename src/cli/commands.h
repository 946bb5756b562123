#pragma once
// The project commands of orva-cli. Each prints its answer on stdout and
// its messages on stderr, and returns the exit status (0 done, 2 failed;
// -1 when the arguments do not fit the command). The options have been
// taken out of the arguments already.
#include <string>
#include <vector>

namespace orva::cli {

// info PATH/NAME.frd
int RunInfo(const std::vector<std::string>& args);
// labels PATH/NAME.frd KIND
int RunLabels(const std::vector<std::string>& args);
// resave PATH/NAME.frd FOLDER [NAME]
int RunResave(const std::vector<std::string>& args);
// datacheck PATH/NAME.frd
int RunDataCheck(const std::vector<std::string>& args);
// check PATH/NAME.frd ROOT [--write FOLDER]
// (--write FOLDER: `writeTo`, empty without it)
int RunCheck(const std::vector<std::string>& args, std::string writeTo);
// table PATH/NAME.frd ENTRY [--feet]
int RunTable(const std::vector<std::string>& args, bool feet);
// pack PATH/NAME.frd OUT.shp
int RunPack(const std::vector<std::string>& args);
// install PACKAGE FOLDER [--overwrite]
int RunInstall(const std::vector<std::string>& args, bool overwrite);
// localize PATH/NAME.frd FOLDER
int RunLocalize(const std::vector<std::string>& args);

}  // namespace orva::cli
