#pragma once
// The material, light-source and IR libraries as the program uses them: to
// name and describe a database entry. Each is loaded from its own file; a
// library that is absent or incomplete leaves a built-in stand-in that
// answers every load with -1.
#include <cstdint>
#include <string>

#include "libraries/shared_library.h"
#include "orva/base_libraries.h"

namespace orva {

// The calls of the three libraries, by their exported names; a library
// fills the ones it exports.
struct BaseLibraryCalls {
    decltype(&::DLL_LoadLightType) DLL_LoadLightType = nullptr;
    decltype(&::DLL_LoadMaterialType) DLL_LoadMaterialType = nullptr;
    decltype(&::DLL_GetDataString) DLL_GetDataString = nullptr;
    decltype(&::LoadRadiator) LoadRadiator = nullptr;
    decltype(&::GetRadName) GetRadName = nullptr;
    decltype(&::LoadModulator) LoadModulator = nullptr;
    decltype(&::GetModName) GetModName = nullptr;
    decltype(&::Release_Base) Release_Base = nullptr;
};

// The text of a library's buffer of ORVA_BASE_TEXT_SIZE characters: up to
// the first NUL or the whole buffer, as Windows-1252, trimmed.
std::string BaseLibraryText(const char* buffer);

class BaseLibraries {
  public:
    BaseLibraries();  // the stand-ins until the libraries are loaded

    // Each returns "" when the library is in use (or `file` is ""), else
    // why it is not, naming the file; the stand-in answers in its place.
    std::string LoadMaterialLibrary(const std::string& file);     // OrvaLtap
    std::string LoadLightSourceLibrary(const std::string& file);  // OrvaLblb
    std::string LoadIrLibrary(const std::string& file);           // OrvaLirb

    // DLL_LoadLightType, then data string 1: 0 and the text; -1 when the
    // load answered a negative value.
    std::int32_t LightSourceDescription(const std::string& path, std::string& text);
    // DLL_LoadMaterialType, then data string 1: 0 and the text; kErrorMarker
    // when the load failed.
    std::int32_t MaterialDescription(const std::string& path, std::string& text);
    // The name of an IR radiator or modulator file: the default entry
    // ("RADIATOR", "MODULATOR") and an empty file name are named by
    // themselves without a call; otherwise load, name, Release_Base. 0 and
    // the name; -1 on failure.
    std::int32_t RadiatorName(const std::string& path, std::string& name);
    std::int32_t ModulatorName(const std::string& path, std::string& name);

  private:
    SharedLibrary material_, light_, ir_;
    BaseLibraryCalls materialCalls_, lightCalls_, irCalls_;
};

}  // namespace orva
