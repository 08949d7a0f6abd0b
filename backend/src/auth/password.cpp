/*
 * Wraps libsodium for password hashes, random secrets and digests. The string from hash_password
 * carries its own salt and cost settings, which verify_password reads back, so nothing else has to
 * be stored beside it. The random helpers return clear text, and sha256_hex turns such text into a
 * fixed-length value.
 */
#include "auth/password.hpp"

#include <cstring>
#include <sodium.h>
#include <stdexcept>

namespace kelvora::auth {

std::string hash_password(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool verify_password(const std::string& hash, const std::string& password) {
    // Empty text stands for no hash and matches no password. Text too long for libsodium's format
    // is refused before the C call.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void verify_dummy(const std::string& password) {
    static const std::string dummy = hash_password("kelvora-dummy-password");
    verify_password(dummy, password);
}

std::string random_token(size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), bytes);
    // The encoded length includes the closing NUL: 32 bytes need 43 characters plus one, and the
    // resize below cuts the string back to 43.
    std::string out(sodium_base64_ENCODED_LEN(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(raw.data()), bytes,
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(std::strlen(out.c_str()));
    return out;
}

std::string random_digits(size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(static_cast<char>('0' + randombytes_uniform(10)));
    return out;
}

std::string sha256_hex(const std::string& text) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

} // namespace kelvora::auth
