#pragma once
// What the scripted test libraries share: the numbers and texts a test sets,
// the journal of calls, and the exported functions through which a test
// reaches them (found with dlsym on the library's handle). Each library is
// one source file that includes this once and defines ScriptState() and
// ResetScriptState() for its own state, which derives from ScriptBase.
#include <map>
#include <string>

#define SCRIPT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct ScriptBase {
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> texts;
    std::string journal;  // one line per call, "Name arguments"
};

ScriptBase& ScriptState();
void ResetScriptState();

void Note(const std::string& line) {
    ScriptState().journal += line + "\n";
}

}  // namespace

SCRIPT_EXPORT void Script_Reset() {
    ResetScriptState();
}
SCRIPT_EXPORT void Script_Set(const char* key, double value) {
    ScriptState().numbers[key] = value;
}
SCRIPT_EXPORT void Script_SetText(const char* key, const char* text) {
    ScriptState().texts[key] = text;
}
SCRIPT_EXPORT void Script_ClearJournal() {
    ScriptState().journal.clear();
}
SCRIPT_EXPORT const char* Script_Journal() {
    return ScriptState().journal.c_str();
}
