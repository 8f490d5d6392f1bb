/*
 * Decides where the history lives and keeps passwords out of text that is shown.
 * ResolveStoreTarget takes an explicit value first, then TARVOCONFIG_DB, then a file in the
 * per-user data folder; TargetOf sorts the result into PostgreSQL or SQLite by the URL scheme
 * alone. PasswordSpan finds a URL's password, and PasswordOf, WithoutPassword, Described and Key
 * all rest on it. WithoutSecret masks a known password in any text, in both its raw and
 * percent-decoded forms.
 */
#include "history/store_target.h"

#include <cstdlib>

namespace tarvo::history {
namespace {

constexpr std::string_view kMask = "***";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsPostgresUrl(std::string_view text) {
  return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

// Where a URL's password sits: in the user part of the authority, or as a
// password= parameter. {position, length}; length 0 when there is none.
std::pair<std::size_t, std::size_t> PasswordSpan(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return {0, 0};
  const std::size_t start = scheme + 3;
  // npos is the largest size_t, so the minimum is whichever of '/' and '?' comes first, or npos
  // when neither is present.
  const std::size_t authorityEnd = std::min(url.find('/', start), url.find('?', start));
  const std::size_t at =
      url.rfind('@', authorityEnd == std::string::npos ? url.size() : authorityEnd);
  // The `at >= start` test keeps an '@' found before the authority from being taken as the end of
  // the user part.
  if (at != std::string::npos && at >= start) {
    const std::size_t colon = url.find(':', start);
    if (colon != std::string::npos && colon < at) return {colon + 1, at - colon - 1};
  }
  // Each query parameter begins after the '?' or after an '&'; "password=" is 9 characters, so the
  // value starts at p + 10.
  for (std::size_t p = url.find('?'); p != std::string::npos; p = url.find('&', p + 1)) {
    if (url.compare(p + 1, 9, "password=") == 0) {
      const std::size_t value = p + 10;
      const std::size_t end = url.find('&', value);
      return {value, (end == std::string::npos ? url.size() : end) - value};
    }
  }
  return {0, 0};
}

std::string PercentDecoded(const std::string& text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      // A non-hex pair makes std::stoi throw; WithoutSecret catches that.
      decoded.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  return decoded;
}

}  // namespace

std::string StoreTarget::Described() const {
  // An SQLite path is shown as it is, since it holds no password.
  return engine == Engine::kPostgres ? WithoutPassword(location) : location;
}

std::string StoreTarget::Key() const {
  // Because the key is the masked form, the same database reached with a different password gives
  // the same key.
  return Described();
}

std::filesystem::path DefaultDataFolder() {
#ifdef _WIN32
  return std::filesystem::path(Environment("LOCALAPPDATA")) / "tarvoconfig";
#else
  // XDG_DATA_HOME is used only when it holds an absolute path; a relative or empty value falls
  // back to ~/.local/share.
  if (const auto data = Environment("XDG_DATA_HOME"); !data.empty() && data.front() == '/') {
    return std::filesystem::path(data) / "tarvoconfig";
  }
  return std::filesystem::path(Environment("HOME")) / ".local" / "share" / "tarvoconfig";
#endif
}

std::filesystem::path DefaultStorePath() {
  return DefaultDataFolder() / "history.sqlite";
}
std::filesystem::path DefaultSpoolPath() {
  return DefaultDataFolder() / "history-spool.sqlite";
}

StoreTarget TargetOf(const std::string& db) {
  if (IsPostgresUrl(db)) return {Engine::kPostgres, db};
  // Only the scheme is checked: any other string, including another URL scheme, is taken as an
  // SQLite file path.
  return {Engine::kSqlite, db};
}

StoreTarget ResolveStoreTarget(const std::optional<std::string>& db) {
  // An empty --db value falls through exactly as an absent one does.
  if (db && !db->empty()) return TargetOf(*db);
  if (const auto env = Environment("TARVOCONFIG_DB"); !env.empty()) return TargetOf(env);
  return {Engine::kSqlite, DefaultStorePath().string()};
}

std::string PasswordOf(const std::string& url) {
  const auto [position, length] = PasswordSpan(url);
  return url.substr(position, length);
}

std::string WithoutPassword(const std::string& url) {
  const auto [position, length] = PasswordSpan(url);
  if (length == 0) return url;
  return url.substr(0, position) + std::string(kMask) + url.substr(position + length);
}

std::string WithoutSecret(std::string text, const std::string& secret) {
  if (secret.empty()) return text;
  std::string decoded;
  try {
    decoded = PercentDecoded(secret);
  } catch (const std::exception&) {
    decoded = secret;
  }
  for (const auto& form : {secret, decoded}) {
    for (std::size_t p = text.find(form); p != std::string::npos;
         p = text.find(form, p + kMask.size())) {
      text.replace(p, form.size(), kMask);
    }
  }
  return text;
}

}  // namespace tarvo::history
