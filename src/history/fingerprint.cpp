/*
 * Replaces the values of a fixed set of secret keys in an event's changes with a salted
 * HMAC-SHA-256 fingerprint, so equal values under one salt compare equal while the value itself is
 * not kept. NewSalt gives a store its salt, and IsFingerprint lets display code recognise one.
 */
#include "history/fingerprint.h"

#include <array>
#include <random>

#include "history/sha256.h"

namespace tarvo::history {
namespace {

// The settings a person would not want in a shared database in clear.
constexpr std::array<std::string_view, 3> kSecretKeys{"mqtt.password", "wifi.password",
                                                      "lora.app_key"};
constexpr std::string_view kPrefix = "fp:";
constexpr std::size_t kFingerprintBytes = 16;

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0x0f]);
  }
  return text;
}

}  // namespace

bool IsSecretKey(std::string_view key) {
  for (const auto secret : kSecretKeys) {
    if (key == secret) return true;
  }
  return false;
}

std::string Fingerprint(std::string_view salt, std::string_view key, std::string_view value) {
  // The key and a NUL separator go before the value, so one value under two keys gives two
  // fingerprints, and "ab" + "c" cannot collide with "a" + "bc".
  std::string message(key);
  message.push_back('\0');
  message.append(value);
  const Digest digest = HmacSha256(salt, message);
  // Only the first 16 of the digest's 32 bytes are kept: "fp:" plus 32 hex digits, 35 characters
  // in all.
  return std::string(kPrefix) + Hex(digest.data(), kFingerprintBytes);
}

bool IsFingerprint(std::string_view value) {
  // Checks only the length and the prefix, not that the rest is hex.
  return value.size() == kPrefix.size() + 2 * kFingerprintBytes && value.starts_with(kPrefix);
}

void ProtectSecrets(Event& event, const SecretPolicy& policy) {
  if (policy.keepSecrets) return;
  for (auto& change : event.changes) {
    if (!IsSecretKey(change.key)) continue;
    // An unknown (nullopt) value stays unknown.
    for (auto* value : {&change.before, &change.after}) {
      if (*value) {
        *value = Fingerprint(policy.salt, change.key, **value);
      }
    }
  }
}

std::string NewSalt() {
  std::random_device device;
  std::array<std::uint8_t, 16> bytes{};
  // Only the low byte of each random_device draw is used.
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(device() & 0xff);
  return Hex(bytes.data(), bytes.size());
}

}  // namespace tarvo::history
