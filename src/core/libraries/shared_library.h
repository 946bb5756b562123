#pragma once
// A shared object opened with dlopen and closed with it: each component
// library of the suite is one.
#include <string>

namespace orva {

class SharedLibrary {
  public:
    SharedLibrary() = default;
    ~SharedLibrary() { Close(); }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    SharedLibrary(SharedLibrary&& o) noexcept;
    SharedLibrary& operator=(SharedLibrary&& o) noexcept;

    // Opens `file` (symbols resolved at once, kept local). False with
    // `error` naming the file when it cannot be loaded.
    bool Open(const std::string& file, std::string& error);
    void Close();
    bool open() const { return handle_ != nullptr; }
    const std::string& file() const { return file_; }

    // The address of an exported symbol; nullptr with `error` naming the
    // file and the symbol when it is missing.
    void* Symbol(const char* name, std::string& error) const;

  private:
    void* handle_ = nullptr;
    std::string file_;
};

// True when `file` can be loaded; it is let go of at once. A name without
// '/' is searched for as the dynamic linker searches (LD_LIBRARY_PATH, the
// system's library folders).
bool CanLoadLibrary(const std::string& file);

}  // namespace orva
