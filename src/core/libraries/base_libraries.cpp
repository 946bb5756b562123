/*
 * Binds the material, light-source and IR libraries by looking up their exported calls, and keeps
 * one table of call pointers per library. Every table starts as the StandIn set, whose loads
 * answer -1. Open closes the old library and resets the table. It copies the newly filled table
 * over only when the file opened and every required symbol was found, so a partly loaded library
 * never leaves calls pointing into a closed one. The query methods call through these tables: load
 * first, then read data string 1 or the entry name into a zeroed buffer, and convert it with
 * BaseLibraryText.
 */
#include "libraries/base_libraries.h"

#include <array>
#include <cstring>
#include <initializer_list>

#include "report/logs.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// The stand-in of all three libraries: no database file can be loaded.
std::int32_t NoLoad(const char*) {
    return -1;
}
// NoText and NoName answer -1, so the callers leave their text or name empty.
std::int32_t NoText(std::int32_t, char*) {
    return -1;
}
std::int32_t NoName(char*) {
    return -1;
}
std::int32_t NoRelease() {
    return 0;
}

// Every call field is set, so a table built here never holds a null call, whichever library fails.
BaseLibraryCalls StandIn() {
    BaseLibraryCalls c;
    c.DLL_LoadLightType = &NoLoad;
    c.DLL_LoadMaterialType = &NoLoad;
    c.DLL_GetDataString = &NoText;
    c.LoadRadiator = &NoLoad;
    c.GetRadName = &NoName;
    c.LoadModulator = &NoLoad;
    c.GetModName = &NoName;
    c.Release_Base = &NoRelease;
    return c;
}

template <class F>
bool Find(const SharedLibrary& lib, const char* name, F& target, std::string& error) {
    // The symbol is cast to the exact pointer type of the field; null means it is not exported,
    // and `error` then says why.
    target = reinterpret_cast<F>(lib.Symbol(name, error));
    return target != nullptr;
}

// Opens `file` and fills the calls it must export; on any failure the
// stand-in stays and the text says why.
template <class Fill>
std::string Open(SharedLibrary& lib, BaseLibraryCalls& calls, const std::string& file,
                 const char* what, Fill fill) {
    // Resetting `calls` right after Close keeps no pointer into the library just closed.
    lib.Close();
    calls = StandIn();
    // An empty file name is no error: StandIn stays, and "" is returned.
    if (file.empty()) return "";
    std::string error;
    // Filling a separate table means a fill that stops halfway leaves `calls` untouched.
    BaseLibraryCalls loaded = StandIn();
    // Each fill lambda chains with &&, so it stops at the first missing symbol, and `error` names
    // that one.
    if (!lib.Open(file, error) || !fill(loaded, error)) {
        lib.Close();
        return std::string("The ") + what + " library could not be used: " + error;
    }
    calls = loaded;
    return "";
}

// A library text buffer: one byte more than the library may fill, so that a
// text of the full width without NUL is still ended.
using TextBuffer = std::array<char, ORVA_BASE_TEXT_SIZE + 1>;

// Splits off the file name and tells whether it names the default entry.
bool NamedByItself(const std::string& path, const char* defaultName, std::string& name) {
    std::string folder, file;
    // The path is cleaned, then split, and the file part is cleaned again. An empty file part or
    // the default name (any case) counts as named by itself: ".../Radiator" gives "Radiator", and
    // an empty file part gives "".
    SplitPath(CleanText(path), folder, file);
    file = CleanText(file);
    if (!file.empty() && !EqualsNoCase(file, defaultName)) return false;
    name = file;
    return true;
}

}  // namespace

std::string BaseLibraryText(const char* buffer) {
    // strnlen stops at ORVA_BASE_TEXT_SIZE, so a full buffer without NUL is still read to a
    // bounded length.
    return CleanText(AnsiToUtf8(std::string_view(buffer, strnlen(buffer, ORVA_BASE_TEXT_SIZE))));
}

BaseLibraries::BaseLibraries()
    : materialCalls_(StandIn()), lightCalls_(StandIn()), irCalls_(StandIn()) {}

std::string BaseLibraries::LoadMaterialLibrary(const std::string& file) {
    return Open(material_, materialCalls_, file, "material",
                [&](BaseLibraryCalls& c, std::string& error) {
                    return Find(material_, "DLL_LoadMaterialType", c.DLL_LoadMaterialType, error) &&
                           Find(material_, "DLL_GetDataString", c.DLL_GetDataString, error);
                });
}

std::string BaseLibraries::LoadLightSourceLibrary(const std::string& file) {
    return Open(light_, lightCalls_, file, "light-source",
                [&](BaseLibraryCalls& c, std::string& error) {
                    return Find(light_, "DLL_LoadLightType", c.DLL_LoadLightType, error) &&
                           Find(light_, "DLL_GetDataString", c.DLL_GetDataString, error);
                });
}

std::string BaseLibraries::LoadIrLibrary(const std::string& file) {
    return Open(ir_, irCalls_, file, "IR", [&](BaseLibraryCalls& c, std::string& error) {
        return Find(ir_, "LoadRadiator", c.LoadRadiator, error) &&
               Find(ir_, "GetRadName", c.GetRadName, error) &&
               Find(ir_, "LoadModulator", c.LoadModulator, error) &&
               Find(ir_, "GetModName", c.GetModName, error) &&
               Find(ir_, "Release_Base", c.Release_Base, error);
    });
}

std::int32_t BaseLibraries::LightSourceDescription(const std::string& path, std::string& text) {
    text.clear();
    if (lightCalls_.DLL_LoadLightType(path.c_str()) < 0) return -1;
    // The zeroed buffer has room for ORVA_BASE_TEXT_SIZE characters plus one more byte, which
    // stays zero.
    TextBuffer buffer{};
    // A failing data-string call still answers 0, with an empty text; only a failed load answers
    // -1.
    if (lightCalls_.DLL_GetDataString(1, buffer.data()) >= 0) text = BaseLibraryText(buffer.data());
    return 0;
}

std::int32_t BaseLibraries::MaterialDescription(const std::string& path, std::string& text) {
    text.clear();
    // Same order as LightSourceDescription, but a failed load answers kErrorMarker instead of -1.
    if (materialCalls_.DLL_LoadMaterialType(path.c_str()) < 0) return kErrorMarker;
    TextBuffer buffer{};
    if (materialCalls_.DLL_GetDataString(1, buffer.data()) >= 0)
        text = BaseLibraryText(buffer.data());
    return 0;
}

std::int32_t BaseLibraries::RadiatorName(const std::string& path, std::string& name) {
    name.clear();
    // The default entry and an empty file name are answered without calling the library.
    if (NamedByItself(path, "RADIATOR", name)) return 0;
    if (irCalls_.LoadRadiator(path.c_str()) < 0) return -1;
    TextBuffer buffer{};
    std::int32_t named = irCalls_.GetRadName(buffer.data());
    // Release_Base runs after GetRadName whatever that call answered, and before its result is
    // checked.
    irCalls_.Release_Base();
    if (named < 0) return -1;
    name = BaseLibraryText(buffer.data());
    return 0;
}

std::int32_t BaseLibraries::ModulatorName(const std::string& path, std::string& name) {
    name.clear();
    if (NamedByItself(path, "MODULATOR", name)) return 0;
    if (irCalls_.LoadModulator(path.c_str()) < 0) return -1;
    TextBuffer buffer{};
    std::int32_t named = irCalls_.GetModName(buffer.data());
    // As in RadiatorName, Release_Base follows the name call before its result decides the answer.
    irCalls_.Release_Base();
    if (named < 0) return -1;
    name = BaseLibraryText(buffer.data());
    return 0;
}

}  // namespace orva
