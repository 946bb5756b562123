// A speaker library for tests: its answers are set through Script_Set and
// Script_SetText, and it keeps a journal of the calls that pass data to it.
//
// Numbers (Script_Set):
//   refuseCode        what GetFreeLspk answers for a refused path (-7)
//   lci.0 .. lci.3    LCI_GetValue: model type and stage codes (0)
//   caps              DLLGetCaps(5) (0)
//   makeCurrent.fail  1: MakeCurrent fails
//   manufacturer.null 1: DLLGetManufacturer hands back a null pointer
//   manufacturer.long n: a text of n 'M' without NUL, in a block of n bytes
//   rp.count, rp.<p>.type, rp.<p>.id            room parameters
//   ip.count, ip.<p>.default, ip.<p>.max        input parameters (max clamps)
//   cs.symmetry       the case's symmetry flag
//   cs.vertexNumber   overrides the vertex count the library reports
// Texts (Script_SetText):
//   refuse            paths containing this text are refused
//   manufacturer      the manufacturer text ("Scripted Speakers")
//   cs.vertices, cs.edges, cs.faces   the case arrays as numbers between
//                     blanks; without cs.vertices there is no case
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "orva/speaker_library.h"
#include "script_state.h"

namespace {

struct State : ScriptBase {
    std::vector<char> longText;
    std::map<int32_t, float> inputValues;
    int32_t nextSlot = 0;
    int32_t current = 0;
};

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

double Num(const std::string& key, double fallback = 0) {
    auto it = S().numbers.find(key);
    return it == S().numbers.end() ? fallback : it->second;
}

bool Has(const std::string& key) {
    return S().numbers.count(key) > 0;
}

std::string F(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

std::string P(int32_t p) {
    return std::to_string(p);
}

template <class T>
std::vector<T> Numbers(const std::string& key) {
    std::vector<T> values;
    std::istringstream in(S().texts[key]);
    T v;
    while (in >> v) values.push_back(v);
    return values;
}

bool HasCase() {
    return S().texts.count("cs.vertices") > 0;
}

int32_t Acquire(const char* call, const char* path) {
    Note(std::string(call) + " " + path);
    auto refuse = S().texts.find("refuse");
    if (refuse != S().texts.end() && std::strstr(path, refuse->second.c_str()) != nullptr)
        return static_cast<int32_t>(Num("refuseCode", -7));
    return ++S().nextSlot;
}

}  // namespace

extern "C" {

int32_t GetFreeLspk(const char* path) {
    return Acquire("GetFreeLspk", path);
}
int32_t GetFreeLspkDummy(const char* path) {
    return Acquire("GetFreeLspkDummy", path);
}

int32_t MakeCurrent(int32_t slot) {
    Note("MakeCurrent " + P(slot));
    if (Num("makeCurrent.fail") != 0 || slot <= 0 || slot > S().nextSlot) return -1;
    S().current = slot;
    return 0;
}

int32_t ReleaseLspk(void) {
    Note("ReleaseLspk " + P(S().current));
    return 0;
}

int32_t LCI_GetValue(int32_t index, int32_t* value) {
    if (index < 0 || index > 3) return -1;
    *value = static_cast<int32_t>(Num("lci." + P(index)));
    return 0;
}

int32_t DLLGetCaps(int32_t which, int32_t* caps) {
    *caps = which == 5 ? static_cast<int32_t>(Num("caps")) : 0;
    return 0;
}

int32_t DLLGetManufacturer(const char** text) {
    if (Num("manufacturer.null") != 0) {
        *text = nullptr;
        return 0;
    }
    if (Has("manufacturer.long")) {
        S().longText.assign(static_cast<size_t>(Num("manufacturer.long")), 'M');
        *text = S().longText.data();
        return 0;
    }
    auto it = S().texts.find("manufacturer");
    *text = it == S().texts.end() ? "Scripted Speakers" : it->second.c_str();
    return 0;
}

int32_t DLLSetFlag(int32_t which, int32_t value) {
    Note("DLLSetFlag " + P(which) + " " + P(value));
    return 0;
}

int32_t RP_GetNumber(int32_t* count) {
    *count = static_cast<int32_t>(Num("rp.count"));
    return 0;
}
int32_t RP_GetType(int32_t p, int32_t* type) {
    *type = static_cast<int32_t>(Num("rp." + P(p) + ".type"));
    return 0;
}
int32_t RP_GetID(int32_t p, int32_t* id) {
    *id = static_cast<int32_t>(Num("rp." + P(p) + ".id"));
    return 0;
}
int32_t RP_SetValue(int32_t id, float value) {
    Note("RP_SetValue " + P(id) + " " + F(value));
    return 0;
}

int32_t IP_GetNumber(int32_t* count) {
    *count = static_cast<int32_t>(Num("ip.count"));
    return 0;
}
int32_t IP_GetType(int32_t, int32_t* type) {
    *type = 0;
    return 0;
}
int32_t IP_GetID(int32_t p, int32_t* id) {
    *id = p;
    return 0;
}
int32_t IP_GetDefault(int32_t p, float* value) {
    *value = static_cast<float>(Num("ip." + P(p) + ".default"));
    return 0;
}
int32_t IP_GetValue(int32_t p, float* value) {
    auto it = S().inputValues.find(p);
    if (it == S().inputValues.end()) return -1;
    *value = it->second;
    return 0;
}
int32_t IP_SetValue(int32_t p, float value) {
    Note("IP_SetValue " + P(p) + " " + F(value));
    std::string max = "ip." + P(p) + ".max";
    if (Has(max) && value > Num(max)) value = static_cast<float>(Num(max));
    S().inputValues[p] = value;
    return 0;
}

int32_t IP_SetFilter(const float* first, const float* second, int32_t bands) {
    Note("IP_SetFilter " + F(first[1]) + " " + F(second[1]) + " " + F(first[bands - 1]) + " " +
         P(bands));
    return 0;
}

int32_t CI_SetLspkPosition3fv(const float* xyz) {
    Note("CI_SetLspkPosition3fv " + F(xyz[0]) + " " + F(xyz[1]) + " " + F(xyz[2]));
    return 0;
}
int32_t CI_SetLspkAngles3fv(const float* a) {
    Note("CI_SetLspkAngles3fv " + F(a[0]) + " " + F(a[1]) + " " + F(a[2]));
    return 0;
}

int32_t CS_GetSymmetry(int32_t* symmetric) {
    if (!HasCase()) return -1;
    *symmetric = static_cast<int32_t>(Num("cs.symmetry"));
    return 0;
}
int32_t CS_GetVertexNumber(int32_t* count) {
    if (!HasCase()) return -1;
    *count = Has("cs.vertexNumber")
                 ? static_cast<int32_t>(Num("cs.vertexNumber"))
                 : static_cast<int32_t>(Numbers<float>("cs.vertices").size() / 3);
    return 0;
}
int32_t CS_GetVertexArray(float* xyz, int32_t capacity) {
    auto v = Numbers<float>("cs.vertices");
    for (size_t i = 0; i < v.size() && i < static_cast<size_t>(capacity) * 3; ++i) xyz[i] = v[i];
    return 0;
}
int32_t CS_GetEdgeNumber(int32_t* count) {
    *count = static_cast<int32_t>(Numbers<int32_t>("cs.edges").size() / 2);
    return 0;
}
int32_t CS_GetEdgeArray(int32_t* ends, int32_t capacity) {
    auto v = Numbers<int32_t>("cs.edges");
    for (size_t i = 0; i < v.size() && i < static_cast<size_t>(capacity) * 2; ++i) ends[i] = v[i];
    return 0;
}
int32_t CS_GetFaceNumber(int32_t* faces, int32_t* length) {
    auto v = Numbers<int32_t>("cs.faces");
    int32_t n = 0;
    for (size_t at = 0; at < v.size(); at += static_cast<size_t>(v[at] > 0 ? v[at] : 0) + 1) ++n;
    *faces = n;
    *length = static_cast<int32_t>(v.size());
    return 0;
}
int32_t CS_GetFaceArray(int32_t* list, int32_t capacity) {
    auto v = Numbers<int32_t>("cs.faces");
    for (size_t i = 0; i < v.size() && i < static_cast<size_t>(capacity); ++i) list[i] = v[i];
    return 0;
}

}  // extern "C"
