// The stand-in speaker library: the omnidirectional sphere for every model
// path, as the program answers when no speaker library is installed.
#include "libraries/sphere_substitute.h"
#include "orva/speaker_library.h"

namespace s = orva::sphere;

extern "C" {

// Each export keeps C linkage, so the loader finds it by its plain name. It forwards its arguments
// unchanged to the function of the same name in orva::sphere and returns that function's result.
int32_t GetFreeLspk(const char* path) {
    return s::GetFreeLspk(path);
}
int32_t GetFreeLspkDummy(const char* path) {
    return s::GetFreeLspkDummy(path);
}
int32_t MakeCurrent(int32_t slot) {
    return s::MakeCurrent(slot);
}
// Takes no slot; whatever it releases is decided inside orva::sphere.
int32_t ReleaseLspk(void) {
    return s::ReleaseLspk();
}
int32_t LCI_GetValue(int32_t index, int32_t* value) {
    return s::LCI_GetValue(index, value);
}
int32_t DLLGetCaps(int32_t which, int32_t* caps) {
    return s::DLLGetCaps(which, caps);
}
int32_t DLLGetManufacturer(const char** text) {
    return s::DLLGetManufacturer(text);
}
int32_t DLLSetFlag(int32_t which, int32_t value) {
    return s::DLLSetFlag(which, value);
}
// The room-parameter queries and setter pass their pointers and values straight through; this
// layer neither checks nor changes them.
int32_t RP_GetNumber(int32_t* count) {
    return s::RP_GetNumber(count);
}
int32_t RP_GetType(int32_t p, int32_t* type) {
    return s::RP_GetType(p, type);
}
int32_t RP_GetID(int32_t p, int32_t* id) {
    return s::RP_GetID(p, id);
}
int32_t RP_SetValue(int32_t id, float value) {
    return s::RP_SetValue(id, value);
}
int32_t IP_GetNumber(int32_t* count) {
    return s::IP_GetNumber(count);
}
int32_t IP_GetType(int32_t p, int32_t* type) {
    return s::IP_GetType(p, type);
}
int32_t IP_GetID(int32_t p, int32_t* id) {
    return s::IP_GetID(p, id);
}
int32_t IP_GetDefault(int32_t p, float* value) {
    return s::IP_GetDefault(p, value);
}
int32_t IP_GetValue(int32_t p, float* value) {
    return s::IP_GetValue(p, value);
}
int32_t IP_SetValue(int32_t p, float value) {
    return s::IP_SetValue(p, value);
}
// The filter pointers and band count go through as given; any reading of the arrays happens in
// orva::sphere.
int32_t IP_SetFilter(const float* a, const float* b, int32_t n) {
    return s::IP_SetFilter(a, b, n);
}
int32_t CI_SetLspkPosition3fv(const float* xyz) {
    return s::CI_SetLspkPosition3fv(xyz);
}
int32_t CI_SetLspkAngles3fv(const float* a) {
    return s::CI_SetLspkAngles3fv(a);
}
int32_t CS_GetSymmetry(int32_t* sym) {
    return s::CS_GetSymmetry(sym);
}
int32_t CS_GetVertexNumber(int32_t* n) {
    return s::CS_GetVertexNumber(n);
}
// The capacity n is passed through unchanged, so orva::sphere alone decides how much of the buffer
// it fills.
int32_t CS_GetVertexArray(float* xyz, int32_t n) {
    return s::CS_GetVertexArray(xyz, n);
}
int32_t CS_GetEdgeNumber(int32_t* n) {
    return s::CS_GetEdgeNumber(n);
}
int32_t CS_GetEdgeArray(int32_t* ends, int32_t n) {
    return s::CS_GetEdgeArray(ends, n);
}
// Both out-pointers, the face count and the list length, are filled by orva::sphere, not here.
int32_t CS_GetFaceNumber(int32_t* n, int32_t* len) {
    return s::CS_GetFaceNumber(n, len);
}
int32_t CS_GetFaceArray(int32_t* list, int32_t n) {
    return s::CS_GetFaceArray(list, n);
}

}  // extern "C"
