// Without SSL_CERT_FILE or SSL_CERT_DIR the plug-in checks certificates against the system's
// authorities wherever the system keeps them: the hashed folder /etc/ssl/certs, or else the
// bundle file of its family. Each run has a mount namespace of its own, in which /etc/ssl and
// /etc/pki hold only what the case puts there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/api_home.h"
#include "support/test_tls.h"

namespace {

namespace fs = std::filesystem;

constexpr char kUnshare[] = "/usr/bin/unshare";

// Puts the case's folders over /etc/ssl and /etc/pki, then runs the rest of its arguments. Where
// either folder is missing, an overlay on /etc (its changes in memory) makes the place for it.
// Exits with 97 when the namespace cannot be set up.
constexpr char kSetUp[] = R"sh(
fake=$1; shift
fail() { echo "$1" >&2; exit 97; }
if [ ! -d /etc/ssl ] || [ ! -d /etc/pki ]; then
  mount -t tmpfs tmpfs "$fake/scratch" || fail "no tmpfs"
  mkdir "$fake/scratch/upper" "$fake/scratch/work"
  mount -t overlay overlay \
    -o "lowerdir=/etc,upperdir=$fake/scratch/upper,workdir=$fake/scratch/work" /etc ||
    fail "no overlay on /etc"
  mkdir -p /etc/ssl /etc/pki || fail "no /etc/ssl or /etc/pki"
fi
mount --bind "$fake/ssl" /etc/ssl || fail "no bind mount on /etc/ssl"
mount --bind "$fake/pki" /etc/pki || fail "no bind mount on /etc/pki"
exec "$@"
)sh";

std::vector<std::string> InNamespace(const fs::path& fake, std::vector<std::string> command) {
  std::vector<std::string> args{"--mount"};
  if (geteuid() != 0) args.push_back("--map-root-user");
  for (const char* arg : {"sh", "-c", kSetUp, "sh"}) args.push_back(arg);
  args.push_back(fake.string());
  args.insert(args.end(), command.begin(), command.end());
  return args;
}

TEST(TrustStore, TheSystemsAuthoritiesAreFoundWhereverItKeepsThem) {
  if (access(kUnshare, X_OK) != 0) GTEST_SKIP() << kUnshare << " is not installed";
  const std::string test_ca = support::ReadFile(support::TestAuthorityFile());
  const std::string other_ca = support::ReadFile(support::OtherAuthorityFile());
  const std::string hashed = "ssl/certs/" + support::TestAuthorityHashName();
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // below the fake /etc: relative path to content
    std::map<std::string, std::string> env;    // "@" stands for the fake /etc
    bool want_trusted;
  };
  const Case cases[] = {
      {"hash links in /etc/ssl/certs", {{hashed, test_ca}}, {}, true},
      {"Fedora and RHEL",
       {{"ssl/certs/README", "no hash links here"}, {"pki/tls/certs/ca-bundle.crt", test_ca}},
       {},
       true},
      {"Fedora and RHEL, the extracted bundle",
       {{"pki/ca-trust/extracted/pem/tls-ca-bundle.pem", test_ca}},
       {},
       true},
      {"openSUSE", {{"ssl/ca-bundle.pem", test_ca}}, {}, true},
      {"a bundle under /etc/pki/tls", {{"pki/tls/cacert.pem", test_ca}}, {}, true},
      {"a bundle at /etc/ssl/cert.pem", {{"ssl/cert.pem", test_ca}}, {}, true},
      {"a bundle in /etc/ssl/certs without hash links",
       {{"ssl/certs/ca-certificates.crt", test_ca}},
       {},
       true},
      {"the first bundle found is the one read",
       {{"pki/tls/certs/ca-bundle.crt", other_ca}, {"ssl/ca-bundle.pem", test_ca}},
       {},
       false},
      {"hash links go before any bundle",
       {{hashed, test_ca}, {"pki/tls/certs/ca-bundle.crt", other_ca}},
       {},
       true},
      {"no authorities at all", {}, {}, false},
      // libcurl 8.17 and later add the bundle they were built with, this one, wherever no file
      // is named.
      {"SSL_CERT_DIR alone",
       {{"other/certs/" + support::TestAuthorityHashName(), test_ca},
        {"ssl/certs/ca-certificates.crt", other_ca}},
       {{"SSL_CERT_DIR", "@/other/certs"}},
       true},
      {"SSL_CERT_DIR alone, and no bundle beside it",
       {{"other/certs/00000000.0", other_ca}, {"ssl/certs/ca-certificates.crt", test_ca}},
       {{"SSL_CERT_DIR", "@/other/certs"}},
       false},
      {"SSL_CERT_DIR alone, without a certificate",
       {{"other/certs/README", ""}, {"ssl/certs/ca-certificates.crt", test_ca}},
       {{"SSL_CERT_DIR", "@/other/certs"}},
       false},
      {"SSL_CERT_FILE and SSL_CERT_DIR still win",
       {{hashed, test_ca}, {"other/ca.pem", other_ca}, {"other/certs/README", ""}},
       {{"SSL_CERT_FILE", "@/other/ca.pem"}, {"SSL_CERT_DIR", "@/other/certs"}},
       false},
  };
  {
    // A container or a chroot may admit no mount namespace: then nothing here can run.
    support::TempDir probe;
    for (const char* folder : {"ssl", "pki", "scratch"})
      fs::create_directories(probe.path() / folder);
    auto r = support::Run(
        {.args = InNamespace(probe.path(), {"/bin/true"}), .env = {{"PATH", "/usr/bin:/bin"}}},
        kUnshare);
    if (r.exit_code != 0) GTEST_SKIP() << "no mount namespace here: " << r.err;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeServer api({.mode = support::Mode::kTLS});
    // A run that does not trust the server never gets as far as a request.
    if (c.want_trusted) {
      api.On("GET", "/v1/regions")
          .Reply(200, R"({"regions":[{"name":"region-a","status":"available"}]})");
    }
    e2e::ApiHome home(api);
    const fs::path fake = home.path() / "etc";
    for (const char* folder : {"ssl/certs", "pki", "scratch"})
      fs::create_directories(fake / folder);
    for (const auto& [path, content] : c.files) support::WriteFile(fake / path, content);
    for (auto [name, value] : c.env) {
      if (value.starts_with('@')) value = fake.string() + value.substr(1);
      home.env[name] = value;
    }
    auto r = support::Run({.args = InNamespace(fake, {VELMORA_BINARY, "regions"}), .env = home.env},
                          kUnshare);
    if (c.want_trusted) {
      EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
      EXPECT_NE(r.out.find("region-a"), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
      EXPECT_NE(r.out.find("Received invalid SSL certificate from 127.0.0.1:" +
                           std::to_string(api.port()) + " - unknown authority"),
                std::string::npos)
          << r.out;
      EXPECT_TRUE(api.Requests().empty());
    }
  }
}

}  // namespace
