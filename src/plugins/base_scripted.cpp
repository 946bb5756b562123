// A material, light-source and IR library in one, for tests: its answers are
// set through Script_Set and Script_SetText, and it keeps a journal of every
// call.
//   Script_Set("load", n)       what every load answers (0)
//   Script_Set("full", 1)       texts fill the whole buffer, padded with
//                               blanks, without NUL
//   Script_SetText("text", t)   the data string, radiator and modulator name
#include <cstring>
#include <string>

#include "orva/base_libraries.h"
#include "script_state.h"

namespace {

// This library keeps nothing beyond the script.
struct State : ScriptBase {};

State& S() {
    static State state;
    return state;
}

ScriptBase& ScriptState() {
    return S();
}
void ResetScriptState() {
    S() = State{};
}

int32_t Load(const char* call, const char* path) {
    Note(std::string(call) + " " + path);
    return static_cast<int32_t>(S().numbers["load"]);
}

int32_t Fill(const char* call, char* text) {
    Note(call);
    const std::string& t = S().texts["text"];
    if (S().numbers["full"] != 0) {
        std::memset(text, ' ', ORVA_BASE_TEXT_SIZE);
        std::memcpy(text, t.data(),
                    t.size() < ORVA_BASE_TEXT_SIZE ? t.size() : ORVA_BASE_TEXT_SIZE);
    } else {
        std::strncpy(text, t.c_str(), ORVA_BASE_TEXT_SIZE - 1);
        text[ORVA_BASE_TEXT_SIZE - 1] = '\0';
    }
    return 0;
}

}  // namespace

extern "C" {

int32_t DLL_LoadLightType(const char* path) {
    return Load("DLL_LoadLightType", path);
}
int32_t DLL_LoadMaterialType(const char* path) {
    return Load("DLL_LoadMaterialType", path);
}
int32_t DLL_GetDataString(int32_t index, char* text) {
    return Fill(("DLL_GetDataString " + std::to_string(index)).c_str(), text);
}
int32_t LoadRadiator(const char* path) {
    return Load("LoadRadiator", path);
}
int32_t GetRadName(char* text) {
    return Fill("GetRadName", text);
}
int32_t LoadModulator(const char* path) {
    return Load("LoadModulator", path);
}
int32_t GetModName(char* text) {
    return Fill("GetModName", text);
}
int32_t Release_Base(void) {
    Note("Release_Base");
    return 0;
}

}  // extern "C"
