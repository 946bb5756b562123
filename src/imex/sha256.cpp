/*
 * Computes SHA-256 through OpenSSL's EVP digest interface. The constructor sets up a context and
 * throws if it cannot. add() feeds bytes in any number of pieces, and hex() finishes the digest
 * and spells it in lower-case hexadecimal. The context lives in State and is freed by the
 * destructor.
 */
#include "sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace orva::imex {

struct Sha256::State {
    EVP_MD_CTX* ctx = nullptr;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    state_->ctx = EVP_MD_CTX_new();
    if (state_->ctx == nullptr || EVP_DigestInit_ex(state_->ctx, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(state_->ctx);
        throw std::runtime_error("SHA-256 is not available");
    }
}

Sha256::~Sha256() {
    EVP_MD_CTX_free(state_->ctx);
}

void Sha256::add(const void* bytes, std::size_t size) {
    if (size > 0) EVP_DigestUpdate(state_->ctx, bytes, size);
}

std::string Sha256::hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(state_->ctx, digest, &length);
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kDigits[digest[i] >> 4];
        out += kDigits[digest[i] & 15];
    }
    return out;
}

}  // namespace orva::imex
