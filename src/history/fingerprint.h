// Secret settings (passwords, keys) are kept as a salted fingerprint that
// tells "changed" from "same" without the value, unless the store was made to
// keep them.
#pragma once

#include <string>
#include <string_view>

#include "history/event.h"

namespace tarvo::history {

// How a store keeps secrets: its own random salt, and whether it keeps them
// in clear.
struct SecretPolicy {
  std::string salt;
  bool keepSecrets = false;
};

// The profile keys whose values are secrets.
bool IsSecretKey(std::string_view key);

// "fp:" and 32 hex digits; the same value and salt give the same text.
std::string Fingerprint(std::string_view salt, std::string_view key, std::string_view value);
bool IsFingerprint(std::string_view value);

// The event with each secret value replaced by its fingerprint, unless the
// policy keeps them.
void ProtectSecrets(Event& event, const SecretPolicy& policy);

// A new salt: 16 random bytes in hex.
std::string NewSalt();

}  // namespace tarvo::history
