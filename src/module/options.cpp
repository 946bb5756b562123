/*
 * Parses the orva-module command line into Options and prints its usage. ParseOptions works in two
 * passes. First, getopt_long collects every option with its text, stopping at the first help,
 * version or unknown option; only then are the values checked and stored, so a bad value after
 * --help is never reported. Member names go through Lower, so later lookups ignore case. Values go
 * through ValueFromText, which keeps the JSON when the text parses as JSON and the raw text
 * otherwise. Any malformed value ends parsing with Parsed::Wrong and a message for stderr.
 */
#include "options.h"

#include <getopt.h>

#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/program_output.h"

namespace orva::refmodule {
namespace {

// from_chars must consume the whole text. "12" passes, while "12x", " 12" and "+12" fail. A number
// outside int32, such as "3000000000", yields an error code and fails too.
bool ParseInt(const std::string& text, std::int32_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

// Splits "A:B:C" into at most `parts` pieces; the last keeps any further ':'.
std::vector<std::string> SplitColons(const std::string& text, size_t parts) {
    // Cuts at no more than parts - 1 colons. Example: SplitColons("Save:5:a:b", 3) gives "Save",
    // "5", "a:b". Text without a colon comes back as one piece, so the result always has at least
    // one element.
    std::vector<std::string> out;
    size_t start = 0;
    while (out.size() + 1 < parts) {
        size_t colon = text.find(':', start);
        if (colon == std::string::npos) break;
        out.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

}  // namespace

std::string Lower(std::string s) {
    // Casting to unsigned char keeps std::tolower defined for bytes above 127. Those bytes, and
    // all non-letters, pass through as they are.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Example: "5" becomes the number 5, "true" a boolean and "[1,2]" an array. "/x/" is not JSON and
// stays the text "/x/". A quoted "\"5\"" gives the text 5.
orva::sdk::Value ValueFromText(const std::string& text) {
    orva::sdk::Value v = orva::sdk::Value::parse(text, nullptr, false);
    if (v.is_discarded()) return text;
    return v;
}

// The text describes the options ParseOptions accepts and the members the module answers. Changing
// either one means changing this text as well.
void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: orva-module --class NAME [OPTIONS]\n"
                 "\n"
                 "A module that stands in for any module class of ORVA. The main module\n"
                 "starts it and speaks to it over stdin and stdout, one JSON-RPC 2.0 text\n"
                 "per line (see docs/module-protocol.md). It answers every property and\n"
                 "method a module must have, keeps the properties it is given, and with a\n"
                 "display shows a small window with its properties and buttons that post\n"
                 "the commands 1 to 19. It ends when its input ends.\n"
                 "\n"
                 "Options (they may stand in any order; --NAME=VALUE is the same as --NAME\n"
                 "VALUE; MEMBER is a property or method name, matched without regard to\n"
                 "case; VALUE is read as JSON when it is JSON, else as text; the options\n"
                 "naming a member may be given several times):\n"
                 "  --class NAME        the class it stands in for, answered as \"name\"\n"
                 "  --journal FILE      append one line per request to FILE, before it is\n"
                 "                      handled: \"get NAME\", \"set NAME VALUE\" or\n"
                 "                      \"call NAME ARG...\" (texts as they are, other values\n"
                 "                      as JSON)\n"
                 "  --set NAME=VALUE    property NAME starts with VALUE (e.g. SaveToPath=/x/)\n"
                 "  --result METHOD=VALUE\n"
                 "                      METHOD returns VALUE\n"
                 "  --arg METHOD:N=VALUE\n"
                 "                      METHOD leaves VALUE in its argument N (1 is the\n"
                 "                      first), which the main module reads back by reference\n"
                 "  --post-after MEMBER:CODE[:WPARAM]\n"
                 "                      after MEMBER was answered, set ObjectMessage to CODE\n"
                 "                      and post command CODE with WPARAM (0 by default);\n"
                 "                      not after Organize while ObjectMessage is 1000\n"
                 "  --fail MEMBER[:NUMBER[:TEXT]]\n"
                 "                      answer MEMBER with error NUMBER (5 by default) and\n"
                 "                      description TEXT\n"
                 "  --hang MEMBER       never answer MEMBER and stop reading requests\n"
                 "  --slow MS           answer every request MS milliseconds late\n"
                 "  --exit-on MEMBER    end at once with status 3 when MEMBER is asked,\n"
                 "                      without an answer\n"
                 "  --ignore-close      keep running after the input ended, until terminated\n"
                 "  --ignore-term       ignore SIGTERM (only SIGKILL ends it then)\n"
                 "  --close-window-after MEMBER\n"
                 "                      after MEMBER was answered, close the window as its\n"
                 "                      frame's close button does (with a window only)\n"
                 "  --no-window         never show a window\n"
                 "  --target PATH       for the import/export jobs: the package file that\n"
                 "                      ProjectCreateShip writes (\".shp\" added unless it\n"
                 "                      ends in .shp, .zip or .ppj), or the projects folder\n"
                 "                      that ProjectInstallShip and ProjectInstallShipAs\n"
                 "                      install into\n"
                 "  --package FILE      the package that ProjectInstallShip installs\n"
                 "  --overwrite         an installed project may replace an existing one\n"
                 "                      of the same name (refused otherwise)\n"
                 "  -h, --help          show this help\n"
                 "  --version           show the version\n"
                 "\n"
                 "What it answers beyond its kept properties: \"Cascade\"(n, left, top,\n"
                 "offset) moves its window to left + n * offset, top + n * offset and\n"
                 "returns n + 1; \"Caption\" is its window's title; \"GetMainWindow\"\n"
                 "returns its process id; \"Show\", \"Activate\" and \"ShutDown\" show,\n"
                 "raise and hide its window, and closing the window posts command 1 (close\n"
                 "me). The import/export jobs do\n"
                 "their work: \"IMEX_SetPackExtraFiles\"(folders, files) keeps the extra\n"
                 "files, \"ProjectCreateShip\" packs ReadFromPath + ReadFromFile with them;\n"
                 "\"ProjectInstallShip\"(folder, file) installs a package and fills both\n"
                 "with the project's folder and base name; \"ProjectInstallShipAs\"(folder,\n"
                 "file) installs that package and names the project in SaveToPath and\n"
                 "SaveToFile; \"IMEX_LocalizeProject\"(folder, file, target) writes a\n"
                 "localised copy. With a window they ask for what --target and --package\n"
                 "would give; without both a job fails with an error naming what is\n"
                 "missing. \"ImportCADP2JobAs\" and \"ImportRoom21As\" return true. A\n"
                 "member given --result or --arg answers only what is scripted, without\n"
                 "its own work; every other method returns nothing and leaves its\n"
                 "arguments as they came.\n");
}

// Returns Help, Version, Wrong or Run. On Wrong, message holds the text to print. o is filled in
// place, so values stored before a bad one remain set.
Parsed ParseOptions(int argc, char** argv, Options& o, std::string& message) {
    auto wrong = [&](const std::string& text) {
        message = text;
        return Parsed::Wrong;
    };
    // Long-only options take codes from 1000 upward, so none can collide with the short 'h' or
    // with getopt's '?' and ':' results.
    enum {
        kClass = 1000,
        kJournal,
        kSet,
        kResult,
        kArg,
        kPostAfter,
        kFail,
        kHang,
        kSlow,
        kExitOn,
        kCloseWindowAfter,
        kIgnoreClose,
        kIgnoreTerm,
        kNoWindow,
        kTarget,
        kPackage,
        kOverwrite,
        kVersion
    };
    static const option kOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion},
        {"class", required_argument, nullptr, kClass},
        {"journal", required_argument, nullptr, kJournal},
        {"set", required_argument, nullptr, kSet},
        {"result", required_argument, nullptr, kResult},
        {"arg", required_argument, nullptr, kArg},
        {"post-after", required_argument, nullptr, kPostAfter},
        {"fail", required_argument, nullptr, kFail},
        {"hang", required_argument, nullptr, kHang},
        {"slow", required_argument, nullptr, kSlow},
        {"exit-on", required_argument, nullptr, kExitOn},
        {"close-window-after", required_argument, nullptr, kCloseWindowAfter},
        {"ignore-close", no_argument, nullptr, kIgnoreClose},
        {"ignore-term", no_argument, nullptr, kIgnoreTerm},
        {"no-window", no_argument, nullptr, kNoWindow},
        {"target", required_argument, nullptr, kTarget},
        {"package", required_argument, nullptr, kPackage},
        {"overwrite", no_argument, nullptr, kOverwrite},
        {nullptr, 0, nullptr, 0}};
    // A copy: argv reaches the window toolkit unchanged.
    std::vector<char*> args = orva::GetoptArguments("orva-module", argc, argv);
    // Help, version and wrong options are answered before any value is
    // looked at.
    bool help = false, version = false, wrongOption = false;
    std::vector<std::pair<int, std::string>> given;
    // As GNU programs do: the first of help, version and a wrong option is
    // answered, and nothing after it is looked at.
    for (int c; !help && !version && !wrongOption &&
                (c = getopt_long(argc, args.data(), "h", kOptions, nullptr)) != -1;) {
        if (c == 'h')
            help = true;
        else if (c == kVersion)
            version = true;
        else if (c == '?' || c == ':')
            wrongOption = true;
        else
            given.emplace_back(c, optarg ? optarg : "");
    }
    if (help) return Parsed::Help;
    if (version) return Parsed::Version;
    if (wrongOption) return wrong("Try 'orva-module --help'.");
    // optind points just past the options. Any argument left over is refused by name: for
    // "orva-module --class X extra", the message names 'extra'.
    if (optind < argc)
        return wrong(std::string("orva-module: unexpected argument '") + args[optind] +
                     "'\nTry 'orva-module --help'.");
    for (const auto& [option, v] : given) {
        // eq is computed for every option, but only --set, --result and --arg use it.
        const size_t eq = v.find('=');
        switch (option) {
            case kIgnoreClose:
                o.ignoreClose = true;
                break;
            case kIgnoreTerm:
                o.ignoreTerm = true;
                break;
            case kNoWindow:
                o.noWindow = true;
                break;
            case kOverwrite:
                o.overwrite = true;
                break;
            case kTarget:
            case kPackage:
                // An explicit empty value, as in --target=, is refused rather than being taken as
                // "ask".
                if (v.empty())
                    return wrong(std::string("orva-module: --") +
                                 (option == kTarget ? "target" : "package") + " needs a value");
                (option == kTarget ? o.target : o.package) = v;
                break;
            case kClass:
                o.className = v;
                break;
            case kJournal:
                o.journal = v;
                break;
            case kSet:
            case kResult: {
                const std::string arg = option == kSet ? "--set" : "--result";
                // eq == 0 refuses an empty name, as in "=5". An empty value after '=' is accepted.
                if (eq == std::string::npos || eq == 0)
                    return wrong("orva-module: " + arg + " " + v + ": NAME=VALUE expected");
                // --set keeps the name as written and appends in order. --result keys are lowered
                // into a map, so a repeated --result for the same method replaces the earlier one.
                if (option == kSet)
                    o.initial.emplace_back(v.substr(0, eq), ValueFromText(v.substr(eq + 1)));
                else
                    o.results[Lower(v.substr(0, eq))] = ValueFromText(v.substr(eq + 1));
                break;
            }
            case kArg: {
                const size_t colon = v.find(':');
                std::int32_t n = 0;
                // The '=' must come after the ':', and N must be a positive integer. Example:
                // "Open:2=x" gives method "open", index 1 (the second argument) and value "x".
                // "Open:0=x" and "Open=x:2" are refused.
                if (colon == std::string::npos || eq == std::string::npos || eq < colon ||
                    !ParseInt(v.substr(colon + 1, eq - colon - 1), n) || n < 1)
                    return wrong("orva-module: --arg " + v + ": METHOD:N=VALUE expected");
                o.argsOut.push_back({Lower(v.substr(0, colon)), static_cast<size_t>(n - 1),
                                     ValueFromText(v.substr(eq + 1))});
                break;
            }
            case kPostAfter: {
                // Example: "Save:5" gives member "save" and code 5, and leaves wParam at its
                // default. "Save:5:7" sets wParam to 7. "Save" alone has one part and is refused.
                // A fourth colon stays inside the wParam piece and makes its parse fail.
                auto parts = SplitColons(v, 3);
                PostAfter p;
                p.member = Lower(parts[0]);
                if (parts.size() < 2 || p.member.empty() || !ParseInt(parts[1], p.code) ||
                    (parts.size() == 3 && !ParseInt(parts[2], p.wParam)))
                    return wrong("orva-module: --post-after " + v +
                                 ": MEMBER:CODE[:WPARAM] expected");
                o.posts.push_back(p);
                break;
            }
            case kFail: {
                auto parts = SplitColons(v, 3);
                Failure f;
                // Only the member name is required. When NUMBER is left out, f.number keeps its
                // default. "Open::x" is refused, because an empty NUMBER does not parse.
                if (parts[0].empty() || (parts.size() >= 2 && !ParseInt(parts[1], f.number)))
                    return wrong("orva-module: --fail " + v + ": MEMBER[:NUMBER[:TEXT]] expected");
                if (parts.size() == 3) f.description = parts[2];
                // A later --fail for the same member replaces the earlier one.
                o.failures[Lower(parts[0])] = f;
                break;
            }
            case kHang:
                // --hang, --exit-on and --close-window-after append to lists, so repeats are kept.
                o.hangs.push_back(Lower(v));
                break;
            case kSlow:
                // Non-numeric and negative values are refused; 0 is allowed.
                if (!ParseInt(v, o.slowMs) || o.slowMs < 0)
                    return wrong("orva-module: --slow " + v + ": milliseconds expected");
                break;
            case kExitOn:
                o.exits.push_back(Lower(v));
                break;
            case kCloseWindowAfter:
                o.closeWindowAfter.push_back(Lower(v));
                break;
        }
    }
    // --class is checked last, so its absence is reported only when every other value was valid.
    if (o.className.empty())
        return wrong("orva-module: --class NAME is required\nTry 'orva-module --help'.");
    return Parsed::Run;
}

}  // namespace orva::refmodule
