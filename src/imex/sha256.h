#pragma once
// SHA-256 of streamed bytes, through libcrypto's digest interface.
#include <cstddef>
#include <memory>
#include <string>

namespace orva::imex {

class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const void* bytes, std::size_t size);
    // The digest as 64 lower-case hexadecimal digits; the object is spent.
    std::string hex();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace orva::imex
