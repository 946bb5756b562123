/*
 * Builds the reference module's behaviour on an orva::sdk::Module from the parsed Options.
 * SetUpReferenceModule declares the property table, the plain, succeeding, window and
 * import/export methods, and the read-only Caption. It then applies the --set values and installs
 * one hook that runs before each request and one that runs after it. Every method is registered
 * through one wrapper, which lets --result and --arg replace its own work and overwrite its
 * by-reference arguments. The hooks and the wrapper keep references to the module and the options,
 * so both must outlive the module's requests.
 */
#include "reference_module.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace orva::refmodule {
namespace {

using orva::sdk::Args;
using orva::sdk::Module;
using orva::sdk::Request;
using orva::sdk::Value;

// Properties a module is given or asked for, kept as they are set.
constexpr const char* kProperties[] = {"ObjectAppID",  "ObjectParent",      "CurrentTitle",
                                       "CurrentPath",  "CurrentFile",       "CurrentMode",
                                       "ModuleMode",   "EditFlags",         "SaveToPath",
                                       "SaveToFile",   "ViewZoom",          "ViewFile",
                                       "ViewItem",     "ViewScopeAngleWin", "ViewFlags",
                                       "ReadFromPath", "ReadFromFile",      "EnablePostProcessing"};

// Methods that only need an answer.
constexpr const char* kPlainMethods[] = {
    "Organize",       "UpdateFont",    "PathFileUpdated", "ShareUpdate",     "StartUp",
    "Update",         "RunImpactFile", "RunORVAFile",     "TransmitRSPFile", "TransmitBIRFile",
    "AuralizeFilter", "CheckData",     "EditPage",        "DirectAccess"};

// Methods of the import/export module that report success.
constexpr const char* kSucceedingMethods[] = {"ImportCADP2JobAs", "ImportRoom21As"};

// Texts are written without JSON quotes and other values in their JSON form, so the text abc shows
// as abc and the number 3 as 3.
std::string Shown(const Value& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// A call of Cascade with 2, 10 and 20 gives "call Cascade 2 10 20"; the final empty return is
// reached only for a kind outside the three cases.
std::string JournalLine(const Request& r) {
    switch (r.kind) {
        case Request::Kind::Get:
            return "get " + r.name;
        case Request::Kind::Set:
            return "set " + r.name + " " + Shown(r.value);
        case Request::Kind::Call: {
            std::string line = "call " + r.name;
            for (const auto& a : r.args) line += " " + Shown(a);
            return line;
        }
    }
    return "";
}

// Opens, appends and closes the file for each line, so every request's line lands at the end. A
// journal that cannot be opened or written is passed over silently, and the request goes on.
void AppendLine(const std::string& file, const std::string& line) {
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string text = line + "\n";
    ssize_t ignored = ::write(fd, text.data(), text.size());
    (void)ignored;
    ::close(fd);
}

// A plain linear search; the names must already be lower case, as Options keeps them.
bool Listed(const std::vector<std::string>& names, const std::string& lowerName) {
    for (const auto& n : names)
        if (n == lowerName) return true;
    return false;
}

}  // namespace

// For class X with CurrentFile "a.prj" this gives "X - a.prj"; an empty or non-text CurrentFile
// gives the class name alone.
std::string WindowCaption(const Module& module) {
    const Value file = module.value("CurrentFile");
    return file.is_string() && !file.get<std::string>().empty()
               ? module.className() + " - " + file.get<std::string>()
               : module.className();
}

void SetUpReferenceModule(Module& module, const Options& options, const WindowActions& window) {
    // SaveToPath and SaveToFile start as empty texts, and every other listed property starts as
    // null.
    for (const char* p : kProperties)
        module.property(p, p == std::string("SaveToPath") || p == std::string("SaveToFile")
                               ? Value("")
                               : Value());

    // A method with a scripted result or by-reference value (--result,
    // --arg) answers only that; the others do their own work.
    auto scripted = [&module, &options](const std::string& name, std::function<Value(Args&)> own) {
        // A method counts as scripted when --result names it or any --arg names it. Its own work
        // is then dropped, so a scripted Show no longer shows the window.
        const std::string key = Lower(name);
        bool isScripted = options.results.count(key) != 0;
        for (const auto& out : options.argsOut) isScripted = isScripted || out.method == key;
        if (isScripted) own = nullptr;
        module.method(name, [key, own, &options](Args& args) {
            Value result = own ? own(args) : Value();
            for (const auto& out : options.argsOut) {
                if (out.method != key) continue;
                // An --arg index past the given arguments still lands: index 2 with one argument
                // grows the list to three, and the gap is filled with default values.
                if (args.size() <= out.index) args.resize(out.index + 1);
                args[out.index] = out.value;
            }
            // --result is applied last, after the --arg values are written, and it becomes the
            // answer.
            if (auto r = options.results.find(key); r != options.results.end()) result = r->second;
            return result;
        });
    };
    // These have no own work, so they answer null unless scripted.
    for (const char* m : kPlainMethods) scripted(m, nullptr);
    for (const char* m : kSucceedingMethods) scripted(m, [](Args&) { return Value(true); });
    scripted("Show", [window](Args&) {
        if (window.show) window.show();
        return Value();
    });
    scripted("Activate", [window](Args&) {
        if (window.activate) window.activate();
        return Value();
    });
    scripted("ShutDown", [window](Args&) {
        if (window.hide) window.hide();
        return Value();
    });
    scripted("Cascade", [window](Args& args) {
        if (args.empty() || !args[0].is_number_integer())
            throw orva::sdk::Error(orva::sdk::kInvalidCall,
                                   "Cascade expects the cascade step as an integer");
        // Cascade with step 2, left 10, top 20 and offset 30 places the frame at (70, 80) and
        // answers 3. Without a positive offset nothing moves, but the answer is still step + 1.
        const std::int64_t step = args[0].get<std::int64_t>();
        // The frame is optional: with only the step the window stays where it is.
        auto number = [&args](size_t i) {
            return args.size() > i && args[i].is_number_integer() ? args[i].get<std::int64_t>() : 0;
        };
        if (const std::int64_t offset = number(3); offset > 0 && window.place)
            window.place(number(1) + step * offset, number(2) + step * offset);
        return Value(step + 1);
    });
    // Caption has no setter and is computed again from CurrentFile on each read.
    module.property(
        "Caption", [&module] { return Value(WindowCaption(module)); }, nullptr);
    scripted("GetMainWindow", [](Args&) { return Value(static_cast<std::int64_t>(::getpid())); });
    // One shared ImExJobs instance serves all five import/export methods, because each closure
    // holds the same pointer.
    auto jobs = std::make_shared<ImExJobs>(module, options, window.questions);
    scripted("IMEX_SetPackExtraFiles",
             [jobs](Args& args) { return jobs->SetPackExtraFiles(args); });
    scripted("ProjectCreateShip", [jobs](Args& args) { return jobs->CreateShip(args); });
    scripted("ProjectInstallShip", [jobs](Args& args) { return jobs->InstallShip(args); });
    scripted("ProjectInstallShipAs", [jobs](Args& args) { return jobs->InstallShipAs(args); });
    scripted("IMEX_LocalizeProject", [jobs](Args& args) { return jobs->Localize(args); });

    // Given after the declarations, so that --set may also add a property
    // the table does not have.
    for (const auto& [name, value] : options.initial) {
        // A name whose value is still null gets a property declared with this value. ObjectIndex
        // and ObjectMessage are always given through setValue, like names that already hold a
        // value.
        if (module.value(name).is_null() && Lower(name) != "objectindex" &&
            Lower(name) != "objectmessage")
            module.property(name, value);
        else
            module.setValue(name, value);
    }

    // The journal line is written first, so a request that then exits, hangs or fails is still
    // recorded. Exit status 3 comes from _exit, which skips destructors and buffered output.
    module.before([&options](const Request& r) {
        if (!options.journal.empty()) AppendLine(options.journal, JournalLine(r));
        const std::string key = Lower(r.name);
        if (Listed(options.exits, key)) ::_exit(3);
        if (Listed(options.hangs, key))
            for (;;) ::pause();
        if (options.slowMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(options.slowMs));
        // The scripted number is thrown with its own description, or with one that names the
        // member.
        if (auto f = options.failures.find(key); f != options.failures.end())
            throw orva::sdk::Error(f->second.number, f->second.description.empty()
                                                         ? "Scripted failure of \"" + r.name + "\""
                                                         : f->second.description);
    });
    module.after([&module, &options, window](const Request& r) {
        const std::string key = Lower(r.name);
        // The window is closed before any posts of the same member are sent.
        if (window.close && Listed(options.closeWindowAfter, key)) window.close();
        for (const auto& p : options.posts) {
            if (p.member != key) continue;
            // The main module sets 1000 while it organises this module: no
            // command goes back then.
            if (key == "organize" && module.value("ObjectMessage") == orva::sdk::kOrganizeGuard)
                continue;
            // Every matching --post-after entry posts once, in command-line order, so two entries
            // for one member post twice.
            module.post(p.code, p.wParam);
        }
    });
}

}  // namespace orva::refmodule
