/*
 * Turns a module registration into something startable: it splits the command line into arguments,
 * resolves the program to an executable path, and reads the request timeout from the registry with
 * a bounded fallback.
 */
#include "modules/module_registration.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>

#include "platform/posix_system.h"
#include "text/text.h"

namespace orva {
std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false, quoted = false;
    for (char c : line) {
        // A quote toggles quoting and marks an argument as started even when nothing follows,
        // which is how "" yields an empty argument. Quotes inside a word join its parts, so a"b
        // c"d gives the single argument ab cd.
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (inArgument) args.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) args.push_back(std::move(current));
    return args;
}

std::string ResolveModuleProgram(const std::string& program,
                                 const std::string& installationFolder) {
    if (program.empty()) return "";
    // Every branch tests executability, so a name that exists but is not executable gives "".
    if (program[0] == '/') return IsExecutableFile(program) ? program : "";
    const std::string beside = WithSlash(installationFolder) + program;
    // A relative path containing a slash is tried only beside the installation folder and never on
    // the PATH.
    if (program.find('/') != std::string::npos) return IsExecutableFile(beside) ? beside : "";
    // A bare name is looked for beside the installation file only when a folder is known;
    // otherwise the PATH is searched directly.
    if (!installationFolder.empty() && IsExecutableFile(beside)) return beside;
    std::string onPath = FindOnPath(program);
    return !onPath.empty() && IsExecutableFile(onPath) ? onPath : "";
}

std::chrono::milliseconds ModuleTimeout(const Registry& registry) {
    auto text = registry.value(kModuleProtocolSection, "Timeout");
    if (!text) return kDefaultModuleTimeout;
    std::string t = Trim(*text);
    long ms = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), ms);
    // Bad text is not clamped: "0", "700000" and "250x" all give the default, because the whole
    // trimmed text must be a number within range.
    if (ec != std::errc() || end != t.data() + t.size() || ms < 1 || ms > 600000)
        return kDefaultModuleTimeout;
    return std::chrono::milliseconds(ms);
}

}  // namespace orva
