#pragma once
// The speaker library that stands in when none is installed: every model
// path loads the omnidirectional sphere into a new slot, every stage result
// is 0, the model has no room or input parameters, no capabilities and no
// case geometry. The program holds it built in; the same functions make up
// the substitute shared object.
#include <atomic>
#include <cstdint>

namespace orva::sphere {

inline constexpr const char* kManufacturer = "LOUDSPEAKER, Inc.";

// Slots are handed out in turn; a released number is not reused.
inline std::atomic<std::int32_t> nextSlot{0};

inline std::int32_t GetFreeLspk(const char* path) {
    if (path == nullptr) return -1;
    std::int32_t slot = nextSlot.fetch_add(1) + 1;
    if (slot <= 0) {  // wrapped after two thousand million slots: start again
        nextSlot = 1;
        slot = 1;
    }
    return slot;
}
inline std::int32_t GetFreeLspkDummy(const char* path) {
    return GetFreeLspk(path);
}
inline std::int32_t MakeCurrent(std::int32_t slot) {
    return slot > 0 ? 0 : -1;
}
inline std::int32_t ReleaseLspk() {
    return 0;
}
inline std::int32_t LCI_GetValue(std::int32_t index, std::int32_t* value) {
    if (index < 0 || index > 3) return -1;
    *value = 0;
    return 0;
}
inline std::int32_t DLLGetCaps(std::int32_t, std::int32_t* caps) {
    *caps = 0;
    return 0;
}
inline std::int32_t DLLGetManufacturer(const char** text) {
    *text = kManufacturer;
    return 0;
}
inline std::int32_t DLLSetFlag(std::int32_t, std::int32_t) {
    return 0;
}
inline std::int32_t RP_GetNumber(std::int32_t* count) {
    *count = 0;
    return 0;
}
inline std::int32_t RP_GetType(std::int32_t, std::int32_t*) {
    return -1;
}
inline std::int32_t RP_GetID(std::int32_t, std::int32_t*) {
    return -1;
}
inline std::int32_t RP_SetValue(std::int32_t, float) {
    return 0;
}
inline std::int32_t IP_GetNumber(std::int32_t* count) {
    *count = 0;
    return 0;
}
inline std::int32_t IP_GetType(std::int32_t, std::int32_t*) {
    return -1;
}
inline std::int32_t IP_GetID(std::int32_t, std::int32_t*) {
    return -1;
}
inline std::int32_t IP_GetDefault(std::int32_t, float*) {
    return -1;
}
inline std::int32_t IP_GetValue(std::int32_t, float*) {
    return -1;
}
inline std::int32_t IP_SetValue(std::int32_t, float) {
    return -1;
}
inline std::int32_t IP_SetFilter(const float*, const float*, std::int32_t) {
    return 0;
}
inline std::int32_t CI_SetLspkPosition3fv(const float*) {
    return 0;
}
inline std::int32_t CI_SetLspkAngles3fv(const float*) {
    return 0;
}
inline std::int32_t CS_GetSymmetry(std::int32_t*) {
    return -1;
}
inline std::int32_t CS_GetVertexNumber(std::int32_t*) {
    return -1;
}
inline std::int32_t CS_GetVertexArray(float*, std::int32_t) {
    return -1;
}
inline std::int32_t CS_GetEdgeNumber(std::int32_t*) {
    return -1;
}
inline std::int32_t CS_GetEdgeArray(std::int32_t*, std::int32_t) {
    return -1;
}
inline std::int32_t CS_GetFaceNumber(std::int32_t*, std::int32_t*) {
    return -1;
}
inline std::int32_t CS_GetFaceArray(std::int32_t*, std::int32_t) {
    return -1;
}

}  // namespace orva::sphere
