/*
 * Keeps one dlopen handle with the file name it came from: Open loads the file and binds every
 * symbol at once, Symbol looks up exported functions through the handle, and Close or the
 * destructor gives the handle back. A move hands the handle over and leaves the source empty, so
 * only one object ever closes it. CanLoadLibrary is a separate probe that loads a file and drops
 * it at once.
 */
#include "libraries/shared_library.h"

#include <dlfcn.h>

#include <utility>

namespace orva {
namespace {

// dlerror's text of the last failure, or `fallback` when it has none.
std::string LastDlError(const char* fallback) {
    const char* text = dlerror();
    return text ? std::string(text) : std::string(fallback);
}

}  // namespace

SharedLibrary::SharedLibrary(SharedLibrary&& o) noexcept
    : handle_(std::exchange(o.handle_, nullptr)), file_(std::move(o.file_)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& o) noexcept {
    if (this != &o) {
        // The self-check stops a self-move from closing the handle it is about to keep.
        Close();
        handle_ = std::exchange(o.handle_, nullptr);
        file_ = std::move(o.file_);
    }
    return *this;
}

bool SharedLibrary::Open(const std::string& file, std::string& error) {
    // Whatever was open is let go even when this call then fails, so a failed Open leaves the
    // object closed.
    Close();
    if (file.empty()) {
        error = "No library file was named";
        return false;
    }
    // Clears any stale message, so a failure below is described by its own text and not by an
    // earlier one.
    dlerror();
    // A name without '/' would be searched along the system's library path;
    // only the named file is meant.
    std::string path = file.find('/') == std::string::npos ? "./" + file : file;
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        error = "Could not load " + file + ": " + LastDlError("unknown error");
        return false;
    }
    file_ = file;
    return true;
}

void SharedLibrary::Close() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
    file_.clear();
}

void* SharedLibrary::Symbol(const char* name, std::string& error) const {
    if (handle_ == nullptr) {
        error = std::string("No library is loaded to find ") + name + " in";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(handle_, name);
    if (address == nullptr) {
        error = file_ + " lacks the function " + name + ": " + LastDlError("null address");
        return nullptr;
    }
    return address;
}

bool CanLoadLibrary(const std::string& file) {
    if (file.empty()) return false;
    void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

}  // namespace orva
