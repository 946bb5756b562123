/*
 * The speaker library: the interface between ORVA and a library that
 * computes speaker models.
 *
 * A speaker library is a shared object that exports the functions below with
 * C linkage. ORVA loads it with dlopen and finds every function with dlsym;
 * a library that lacks any of them is not used (ORVA then answers the
 * omnidirectional sphere for every model).
 *
 * Slots. The library holds any number of loaded speaker models in numbered
 * slots. A slot number is greater than 0. One slot is current at a time and
 * almost every call acts on the current slot; ORVA calls MakeCurrent before
 * each group of calls. Everything runs on one thread.
 *
 * Results. Every function returns an int32_t status: 0 or a non-negative
 * value means success, a negative value failure. Values are handed back
 * through the pointer arguments, which are never null; a function that fails
 * need not write them.
 *
 * Texts are NUL-terminated ANSI (Windows-1252) strings. Model paths are
 * native file names, passed byte for byte as the file system spells them
 * (UTF-8 on Linux, never converted to another code page): a folder followed
 * by the model's base name in lower case, without extension; the files on
 * disk may carry any case. The path "SPHERE" selects the built-in
 * omnidirectional model.
 *
 * Counts a library reports are trusted only up to a limit; a library must
 * never write more elements than the capacity ORVA passes.
 */
#ifndef ORVA_SPEAKER_LIBRARY_H
#define ORVA_SPEAKER_LIBRARY_H

#include <stdint.h>

#if defined(_WIN32)
#define ORVA_LSP_EXPORT __declspec(dllexport)
#elif defined(__GNUC__)
#define ORVA_LSP_EXPORT __attribute__((visibility("default")))
#else
#define ORVA_LSP_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Number of frequency bands in each filter array of IP_SetFilter. */
#define ORVA_LSP_BANDS 22

/* Index of LCI_GetValue. */
#define ORVA_LCI_MODEL_TYPE 0 /* 1 library-defined model, 3 ".zld" model, else ".spk" data */
#define ORVA_LCI_DLL_RESULT 1 /* last result of the library-model stage */
#define ORVA_LCI_SPK_RESULT 2 /* last result of the speaker-file stage */
#define ORVA_LCI_ZLD_RESULT 3 /* last result of the ".zld" stage */

/* Capability word of DLLGetCaps(5): the model takes input parameters. */
#define ORVA_CAPS_INPUT_PARAMETERS 1

/* Room parameter type that ORVA supplies, and the ids it knows. */
#define ORVA_RP_TYPE_ROOM 8
#define ORVA_RP_UNIT_MM 1      /* millimetres per length unit */
#define ORVA_RP_ROOM_VALUE_A 2 /* room value A, passed as stored */
#define ORVA_RP_ROOM_VALUE_B 3 /* room value B, passed as stored */
#define ORVA_RP_ROOM_VALUE_C 4 /* room value C, passed as stored */
#define ORVA_RP_LSPK_VALUE_1 5 /* the loudspeaker's three small values, -128..127 */
#define ORVA_RP_LSPK_VALUE_2 6
#define ORVA_RP_LSPK_VALUE_3 7

/* DLLSetFlag index of the room flag (value 1 or 0). */
#define ORVA_FLAG_ROOM 6

/* Loads the model of `path` into a new slot. Returns the slot (> 0), or a
 * negative code when the path is refused; the stage results of the attempt
 * are then available through LCI_GetValue(1..3). */
ORVA_LSP_EXPORT int32_t GetFreeLspk(const char* path);

/* As GetFreeLspk, for a slot that only describes the model (shown in tables
 * and checks; no sound is computed with it). */
ORVA_LSP_EXPORT int32_t GetFreeLspkDummy(const char* path);

/* Makes `slot` current. Negative when the slot does not exist. */
ORVA_LSP_EXPORT int32_t MakeCurrent(int32_t slot);

/* Frees the current slot. */
ORVA_LSP_EXPORT int32_t ReleaseLspk(void);

/* Index 0: the type of the current slot's model into *value (1 library-
 * defined, 3 from a ".zld" file, anything else classic ".spk" data).
 * Index 1, 2, 3: the last result code of the library-model, speaker-file and
 * ".zld" stages of the last GetFreeLspk or GetFreeLspkDummy call (0 = OK;
 * -1 = no such file; speaker-file stage: -1101 cannot open, -1102 cannot
 * read the header, -1103 cannot read the data, -1104 unknown format, -1105
 * not checked). */
ORVA_LSP_EXPORT int32_t LCI_GetValue(int32_t index, int32_t* value);

/* Capability word `which` of the current model into *caps. ORVA asks for
 * word 5, whose bit ORVA_CAPS_INPUT_PARAMETERS tells that the model takes
 * input parameters (and ORVA stores the values it passes). */
ORVA_LSP_EXPORT int32_t DLLGetCaps(int32_t which, int32_t* caps);

/* Sets *text to the manufacturer of the current model: a NUL-terminated
 * string owned by the library that stays valid until the next call. ORVA
 * reads at most 2048 characters of it; a null pointer reads as "NULL". */
ORVA_LSP_EXPORT int32_t DLLGetManufacturer(const char** text);

/* Passes flag `which` to the current model. ORVA passes ORVA_FLAG_ROOM with
 * 1 when the room's library flag is set, else 0. */
ORVA_LSP_EXPORT int32_t DLLSetFlag(int32_t which, int32_t value);

/* Room parameters: values of the room that the current model asks for,
 * numbered 1..count. For each parameter of type ORVA_RP_TYPE_ROOM ORVA reads
 * its id and passes the value of that id with RP_SetValue; parameters of
 * other types or unknown ids are left alone. */

/* The number of room parameters of the current model into *count. */
ORVA_LSP_EXPORT int32_t RP_GetNumber(int32_t* count);
/* The type of room parameter `parameter` (1..count) into *type. */
ORVA_LSP_EXPORT int32_t RP_GetType(int32_t parameter, int32_t* type);
/* The id (ORVA_RP_*) of room parameter `parameter` into *id. */
ORVA_LSP_EXPORT int32_t RP_GetID(int32_t parameter, int32_t* id);
/* Stores the room value of `id` for the current model. ORVA also passes the
 * ids ORVA_RP_LSPK_VALUE_1..3 to every model, whether it asked for them or
 * not; a library accepts and ignores ids it does not use. */
ORVA_LSP_EXPORT int32_t RP_SetValue(int32_t id, float value);

/* Input parameters: values the user sets per loudspeaker, numbered
 * 1..count. ORVA sets each parameter to the value the loudspeaker stores, or
 * to the default when it stores none; when the model takes input parameters
 * (DLLGetCaps) ORVA then reads the values back with IP_GetValue and stores
 * them with the loudspeaker. */

/* The number of input parameters of the current model into *count. */
ORVA_LSP_EXPORT int32_t IP_GetNumber(int32_t* count);
/* The type of input parameter `parameter` (1..count) into *type. */
ORVA_LSP_EXPORT int32_t IP_GetType(int32_t parameter, int32_t* type);
/* The id of input parameter `parameter` into *id. */
ORVA_LSP_EXPORT int32_t IP_GetID(int32_t parameter, int32_t* id);
/* The default value of input parameter `parameter` into *value. */
ORVA_LSP_EXPORT int32_t IP_GetDefault(int32_t parameter, float* value);
/* The current value of input parameter `parameter` into *value (after any
 * limits the model applies to what IP_SetValue passed). */
ORVA_LSP_EXPORT int32_t IP_GetValue(int32_t parameter, float* value);
/* Sets input parameter `parameter` of the current model. */
ORVA_LSP_EXPORT int32_t IP_SetValue(int32_t parameter, float value);

/* Sets the loudspeaker's per-band filter: two arrays of `bands` floats
 * each (ORVA passes ORVA_LSP_BANDS), to be copied during the call. */
ORVA_LSP_EXPORT int32_t IP_SetFilter(const float* first, const float* second, int32_t bands);

/* Sets the loudspeaker's position: x, y, z in metres, copied during the call. */
ORVA_LSP_EXPORT int32_t CI_SetLspkPosition3fv(const float* xyz);
/* Sets the loudspeaker's aiming: rot, ver, hor in degrees, copied during the
 * call. */
ORVA_LSP_EXPORT int32_t CI_SetLspkAngles3fv(const float* angles);

/* The case of the current model, given in the loudspeaker's own frame, for
 * drawing and import. A library or model without case geometry answers a
 * negative value from these calls. */

/* *symmetric 1 when the arrays hold one half of a case that is symmetric
 * about the plane x = 0 (ORVA adds the mirror image of every vertex off the
 * plane and of every edge and face that uses one), 0 for a whole case. */
ORVA_LSP_EXPORT int32_t CS_GetSymmetry(int32_t* symmetric);
/* The number of case vertices into *count. */
ORVA_LSP_EXPORT int32_t CS_GetVertexNumber(int32_t* count);
/* Writes the vertices, 3 floats (x, y, z) each, at most `capacity` vertices. */
ORVA_LSP_EXPORT int32_t CS_GetVertexArray(float* xyz, int32_t capacity);
/* The number of case edges into *count. */
ORVA_LSP_EXPORT int32_t CS_GetEdgeNumber(int32_t* count);
/* Writes the edges, 2 int32 each: the numbers (1..vertex count) of the
 * edge's two end vertices, negative for the mirror image of a vertex; at
 * most `capacity` edges. */
ORVA_LSP_EXPORT int32_t CS_GetEdgeArray(int32_t* ends, int32_t capacity);
/* The number of case faces into *faces and the length of the face list
 * (below) into *length. */
ORVA_LSP_EXPORT int32_t CS_GetFaceNumber(int32_t* faces, int32_t* length);
/* Writes the face list, at most `capacity` int32: for each face the number
 * of its rim edges (at least 1), then the rim's edge numbers in order
 * (1..edge count, negative for the mirror image of an edge). */
ORVA_LSP_EXPORT int32_t CS_GetFaceArray(int32_t* list, int32_t capacity);

#ifdef __cplusplus
}
#endif

#endif /* ORVA_SPEAKER_LIBRARY_H */
