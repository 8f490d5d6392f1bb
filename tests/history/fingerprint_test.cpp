// Secrets: the digest against published vectors, fingerprints that tell a
// changed secret from the same one, and connection strings whose password
// never shows.
#include <gtest/gtest.h>

#include "history/fingerprint.h"
#include "history/sha256.h"
#include "history/store_target.h"

namespace tarvo::history {
namespace {

std::string Hex(const Digest& digest) {
  std::string text;
  for (const auto byte : digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0f];
  }
  return text;
}

TEST(Sha256, MatchesPublishedVectors) {
  EXPECT_EQ(Hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two blocks: the padding crosses into the second.
  EXPECT_EQ(Hex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // RFC 4231, test case 2.
  EXPECT_EQ(Hex(HmacSha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(Fingerprint, TellsChangedFromSameWithoutTheValue) {
  Event event;
  event.changes = {{"mqtt.password", "hunter2", "hunter2"},
                   {"wifi.password", "old-secret", "new-secret"},
                   {"lora.app_key", std::nullopt, "00112233445566778899AABBCCDDEEFF"},
                   {"mqtt.server", "a.example", "b.example"}};
  Event protectedEvent = event;
  ProtectSecrets(protectedEvent, {.salt = "salt-1", .keepSecrets = false});
  const auto& c = protectedEvent.changes;
  EXPECT_EQ(c[0].before, c[0].after);
  EXPECT_NE(c[1].before, c[1].after);
  EXPECT_FALSE(c[2].before.has_value());
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(IsFingerprint(*c[i].after)) << *c[i].after;
    EXPECT_EQ(c[i].after->find(*event.changes[i].after), std::string::npos);
  }
  EXPECT_EQ(c[3], event.changes[3]) << "not a secret";

  Event otherStore = event;
  ProtectSecrets(otherStore, {.salt = "salt-2", .keepSecrets = false});
  EXPECT_NE(otherStore.changes[0].after, c[0].after) << "each store has its own salt";

  Event kept = event;
  ProtectSecrets(kept, {.salt = "salt-1", .keepSecrets = true});
  EXPECT_EQ(kept, event);
}

TEST(StoreTarget, ConnectionStringPasswordIsMasked) {
  struct Case {
    std::string url;
    std::string described;
  };
  const Case cases[] = {
      {"postgresql://desk:s3cret@db.example:5432/tarvo",
       "postgresql://desk:***@db.example:5432/tarvo"},
      {"postgres://desk:p%40ss@db/tarvo?sslmode=require",
       "postgres://desk:***@db/tarvo?sslmode=require"},
      {"postgresql://db/tarvo?user=desk&password=s3cret&x=1",
       "postgresql://db/tarvo?user=desk&password=***&x=1"},
      {"postgresql://desk@db/tarvo", "postgresql://desk@db/tarvo"},
      {"postgresql:///tarvo?host=/run/pg", "postgresql:///tarvo?host=/run/pg"},
  };
  for (const auto& c : cases) {
    const auto target = TargetOf(c.url);
    EXPECT_EQ(target.engine, Engine::kPostgres);
    EXPECT_EQ(target.Described(), c.described);
  }
  EXPECT_EQ(WithoutSecret("password p@ss or p%40ss failed", "p%40ss"),
            "password *** or *** failed");
  EXPECT_EQ(TargetOf("/tmp/history.sqlite").engine, Engine::kSqlite);
}

}  // namespace
}  // namespace tarvo::history
