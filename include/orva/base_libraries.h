/*
 * The material, light-source and IR libraries: the calls ORVA makes to name
 * and describe a database entry.
 *
 * Each library is a shared object exporting its functions with C linkage:
 * - the material library (materials and textures): DLL_LoadMaterialType and
 *   DLL_GetDataString;
 * - the light-source library: DLL_LoadLightType and DLL_GetDataString;
 * - the IR library (modulators and radiators): LoadRadiator, GetRadName,
 *   LoadModulator, GetModName and Release_Base.
 * ORVA finds every function with dlsym; a library that lacks one is not used
 * (ORVA then answers every load with -1).
 *
 * Every function returns an int32_t status: 0 or a non-negative value means
 * success, a negative value failure. Paths are NUL-terminated native file
 * names of a database file, passed byte for byte as the file system spells
 * them: UTF-8 on Linux, never converted to another code page, so that a
 * folder with any letters in its name can be opened as it is. Texts written
 * back are ANSI (Windows-1252). Text buffers hold ORVA_BASE_TEXT_SIZE
 * characters; a library writes at most that many, ended by NUL when the text
 * is shorter (a full buffer without NUL is read whole).
 */
#ifndef ORVA_BASE_LIBRARIES_H
#define ORVA_BASE_LIBRARIES_H

#include <stdint.h>

#if defined(_WIN32)
#define ORVA_BASE_EXPORT __declspec(dllexport)
#elif defined(__GNUC__)
#define ORVA_BASE_EXPORT __attribute__((visibility("default")))
#else
#define ORVA_BASE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define ORVA_BASE_TEXT_SIZE 256

/* Loads the light-source database file `path`; the data strings below then
 * describe it. Negative when the file cannot be read. */
ORVA_BASE_EXPORT int32_t DLL_LoadLightType(const char* path);

/* Loads the wall-material or texture database file `path`; the data strings
 * below then describe it. Negative when the file cannot be read. */
ORVA_BASE_EXPORT int32_t DLL_LoadMaterialType(const char* path);

/* Writes data string `index` of the entry loaded last into `text` (room for
 * ORVA_BASE_TEXT_SIZE characters). ORVA asks for string 1, the description
 * shown in its tables. Exported by the material and light-source libraries. */
ORVA_BASE_EXPORT int32_t DLL_GetDataString(int32_t index, char* text);

/* Loads the IR radiator database file `path`. Negative on failure. */
ORVA_BASE_EXPORT int32_t LoadRadiator(const char* path);

/* Writes the name of the radiator loaded last into `text` (room for
 * ORVA_BASE_TEXT_SIZE characters). */
ORVA_BASE_EXPORT int32_t GetRadName(char* text);

/* Loads the IR modulator database file `path`. Negative on failure. */
ORVA_BASE_EXPORT int32_t LoadModulator(const char* path);

/* Writes the name of the modulator loaded last into `text` (room for
 * ORVA_BASE_TEXT_SIZE characters). */
ORVA_BASE_EXPORT int32_t GetModName(char* text);

/* Frees what LoadRadiator or LoadModulator loaded. ORVA calls it after every
 * successful load, once it has the name. */
ORVA_BASE_EXPORT int32_t Release_Base(void);

#ifdef __cplusplus
}
#endif

#endif /* ORVA_BASE_LIBRARIES_H */
