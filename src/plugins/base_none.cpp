// The stand-in of the material, light-source or IR library (chosen when
// built): no database file can be loaded, so every load answers -1.
#include "orva/base_libraries.h"

extern "C" {

#if defined(ORVA_MATERIAL_LIBRARY) || defined(ORVA_LIGHT_SOURCE_LIBRARY)
#ifdef ORVA_MATERIAL_LIBRARY
int32_t DLL_LoadMaterialType(const char*) {
    return -1;
}
#else
int32_t DLL_LoadLightType(const char*) {
    return -1;
}
#endif
int32_t DLL_GetDataString(int32_t, char* text) {
    text[0] = '\0';
    return -1;
}
#endif

#ifdef ORVA_IR_LIBRARY
int32_t LoadRadiator(const char*) {
    return -1;
}
int32_t GetRadName(char* text) {
    text[0] = '\0';
    return -1;
}
int32_t LoadModulator(const char*) {
    return -1;
}
int32_t GetModName(char* text) {
    text[0] = '\0';
    return -1;
}
int32_t Release_Base(void) {
    return 0;
}
#endif

}  // extern "C"
