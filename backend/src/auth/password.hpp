#pragma once
#include <string>

namespace kelvora::auth {

// argon2id (libsodium), in the PHC string format.
std::string hash_password(const std::string& password);
bool verify_password(const std::string& hash, const std::string& password);
// Spends the same work as a real check, for unknown e-mails (no timing difference).
void verify_dummy(const std::string& password);

// Random tokens and digests.
std::string random_token(size_t bytes);  // base64url, no padding
std::string random_digits(size_t count); // uniform decimal digits
std::string sha256_hex(const std::string& text);

} // namespace kelvora::auth
