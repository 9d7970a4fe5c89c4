// The authorities certificates are checked against, as the system keeps them and as OpenSSL
// reads them.
#include "platform/http/trust_store.h"

#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

#include "platform/http/openssl.h"
#include "platform/os/environment.h"

namespace platform::http {
namespace {

// As libcurl has them: a chain may end at any authority of the store, and the store's own go
// before those a server sends.
constexpr unsigned long kChainFlags = X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN;

// Where a store keeps its Authorities.
int StoreIndex(const OpenSsl& ssl) {
  static const int index =
      ssl.ex_new_index(CRYPTO_EX_INDEX_X509_STORE, 0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

const OpenSsl* lookup_ssl = nullptr;  // set before any store has the lookups below

Authorities& Of(X509_STORE_CTX* context) {
  const OpenSsl& ssl = *lookup_ssl;
  return *static_cast<Authorities*>(ssl.store_get_ex_data(ssl.store_of(context), StoreIndex(ssl)));
}

// The store's lookups of OpenSSL's own, with what the folders and the file on demand hold for
// the name read into the store first, as OpenSSL's lookup by hash reads a folder.
int GetIssuer(X509** issuer, X509_STORE_CTX* context, X509* certificate) {
  const OpenSsl& ssl = *lookup_ssl;
  Authorities& authorities = Of(context);
  authorities.ReadFolders(ssl.issuer_name(certificate));
  const int found = ssl.get1_issuer(issuer, context, certificate);
  if (found != 0 || !authorities.ReadFileOnDemand()) return found;
  return ssl.get1_issuer(issuer, context, certificate);
}

STACK_OF(X509) * LookupCertificates(X509_STORE_CTX* context, const X509_NAME* name) {
  Of(context).ReadFolders(name);
  return lookup_ssl->get1_certs(context, name);
}

// Each certificate of `file` into the store, through its file lookup; false when none was read.
bool LoadFile(const OpenSsl& ssl, X509_STORE* store, const std::string& file) {
  X509_LOOKUP* lookup = ssl.store_add_lookup(store, ssl.lookup_file());
  return IsFile(file) && lookup != nullptr &&
         ssl.lookup_ctrl(lookup, X509_L_FILE_LOAD, file.c_str(), X509_FILETYPE_PEM, nullptr) > 0;
}

Result<std::shared_ptr<const Authorities>> Load(const OpenSsl& ssl, const Trust& trust) {
  X509_STORE* store = ssl.store_new();
  if (store == nullptr) return MakeError("out of memory for the authorities", ErrorKind::kNetwork);
  auto authorities = std::make_shared<Authorities>(ssl, trust, store);
  lookup_ssl = &ssl;
  const bool kept = ssl.store_set_ex_data(store, StoreIndex(ssl), authorities.get()) == 1;
  ssl.store_set_flags(store, kChainFlags);
  ssl.store_set_get_issuer(store, GetIssuer);
  ssl.store_set_lookup_certs(store, LookupCertificates);
  const bool read =
      (trust.file.empty() || trust.file_on_demand || LoadFile(ssl, store, trust.file)) &&
      (!trust.system_store || ReadSystemStore(ssl, store));
  // What OpenSSL noted of a failure here is no later handshake's.
  ssl.clear_errors();
  if (!kept) return MakeError("out of memory for the authorities", ErrorKind::kNetwork);
  if (!read) return UnreadableAuthorities();
  return std::shared_ptr<const Authorities>(std::move(authorities));
}

}  // namespace

Trust TrustStore() {
  std::string file = os::GetEnvOrEmpty("SSL_CERT_FILE");
  std::string folder = os::GetEnvOrEmpty("SSL_CERT_DIR");
  if (!file.empty()) return {std::move(file), folder.empty() ? kFolderOfFile : std::move(folder)};
  if (!folder.empty()) return {"", std::move(folder)};
  return SystemTrust();
}

Authorities::~Authorities() { ssl_.store_free(store_); }

bool Authorities::CheckWith(void* tls_context) const {
  // SSL_CTX_set1_verify_cert_store: the context holds a reference of its own.
  return ssl_.ctx_ctrl(static_cast<SSL_CTX*>(tls_context), SSL_CTRL_SET_VERIFY_CERT_STORE, 1,
                       store_) == 1;
}

void Authorities::ReadFolders(const X509_name_st* name) {
  const unsigned long hash = ssl_.NameHash(name);
  const std::lock_guard lock(mutex_);
  if (trust_.folder.empty() || !hashes_read_.insert(hash).second) return;
  X509_LOOKUP* lookup = ssl_.store_add_lookup(store_, ssl_.lookup_file());
  if (lookup == nullptr) return;
  // A file that cannot be read ends the folder's sequence for the hash, as OpenSSL's lookup has
  // it; what OpenSSL noted of that is not the handshake's.
  ssl_.set_error_mark();
  std::string_view folders = trust_.folder;
  while (!folders.empty()) {
    const std::size_t end = folders.find(kFolderSeparator);
    const std::string_view folder = folders.substr(0, end);
    folders.remove_prefix(end == std::string_view::npos ? folders.size() : end + 1);
    if (folder.empty()) continue;
    for (int sequence = 0;; ++sequence) {
      char file[24];
      std::snprintf(file, sizeof file, "/%08lx.%d", hash, sequence);
      const std::string path = std::string(folder) + file;
      if (!IsFile(path) || ssl_.load_cert_file(lookup, path.c_str(), X509_FILETYPE_PEM) == 0) {
        break;
      }
    }
  }
  ssl_.pop_to_error_mark();
}

bool Authorities::ReadFileOnDemand() {
  const std::lock_guard lock(mutex_);
  if (!trust_.file_on_demand || file_read_) return false;
  file_read_ = true;
  ssl_.set_error_mark();
  const bool read = LoadFile(ssl_, store_, trust_.file);
  ssl_.pop_to_error_mark();
  return read;
}

Result<std::shared_ptr<const Authorities>> LoadAuthorities(const OpenSsl& ssl, const Trust& trust) {
  // Kept to the process's end, so that no destructor runs after libcrypto's own exit handler.
  static std::mutex& mutex = *new std::mutex;
  static auto& loaded = *new std::map<Trust, std::shared_ptr<const Authorities>>;
  const std::lock_guard lock(mutex);
  if (const auto found = loaded.find(trust); found != loaded.end()) return found->second;
  Result<std::shared_ptr<const Authorities>> authorities = Load(ssl, trust);
  if (authorities) loaded.emplace(trust, *authorities);
  return authorities;
}

Error UnreadableAuthorities() {
  return MakeError("the authorities to check the server's certificate against could not be read",
                   ErrorKind::kNetwork);
}

}  // namespace platform::http
