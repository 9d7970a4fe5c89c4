// Without SSL_CERT_FILE or SSL_CERT_DIR the plug-in checks certificates against the system's
// authorities wherever the system keeps them: the hashed folder /etc/ssl/certs, or else the
// bundle file of its family. Each run has a mount namespace of its own, in which /etc/ssl and
// /etc/pki hold only what the case puts there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e/api_home.h"
#include "e2e/mount_namespace.h"
#include "support/test_tls.h"

namespace {

namespace fs = std::filesystem;

// Makes /etc/ssl, /etc/pki and the fake folder's other/ folders in memory, writes the case's files
// there in the order its list names them (files/PATH to /etc/PATH, or to the fake folder's PATH
// for other/), makes those of its second list unreadable, and runs the rest of its arguments
// without any capability, so that root too reads only what a file's mode lets its owner read. A
// folder in memory lists its files oldest first or newest first, by the kernel: either way, a
// file written between two others is never the first. Where /etc/ssl or /etc/pki is missing, an
// overlay on /etc (its changes in memory too) makes the place for it. Exits with 97 when the
// namespace cannot be set up.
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
for place in /etc/ssl /etc/pki "$fake/other"; do
  mount -t tmpfs tmpfs "$place" || fail "no tmpfs on $place"
done
place() { case $1 in other/*) echo "$fake/$1" ;; *) echo "/etc/$1" ;; esac; }
while IFS= read -r path; do
  to=$(place "$path")
  mkdir -p "$(dirname "$to")" && cp "$fake/files/$path" "$to" || fail "no $to"
done <"$fake/written"
while IFS= read -r path; do chmod 000 "$(place "$path")" || fail "no chmod"; done <"$fake/unreadable"
exec setpriv --bounding-set=-all --inh-caps=-all "$@"
)sh";

// Sets up `fake` for kSetUp: the files, in order, and those to make unreadable.
void Stage(const fs::path& fake, const std::vector<std::pair<std::string, std::string>>& files,
           const std::vector<std::string>& unreadable) {
  for (const char* folder : {"ssl", "pki", "other", "scratch", "files"}) {
    fs::create_directories(fake / folder);
  }
  std::string written;
  for (const auto& [path, content] : files) {
    support::WriteFile(fake / "files" / path, content);
    written += path + "\n";
  }
  std::string unreadable_list;
  for (const std::string& path : unreadable) unreadable_list += path + "\n";
  support::WriteFile(fake / "written", written);
  support::WriteFile(fake / "unreadable", unreadable_list);
}

TEST(TrustStore, TheSystemsAuthoritiesAreFoundWhereverItKeepsThem) {
  const std::string test_ca = support::ReadFile(support::TestAuthorityFile());
  const std::string other_ca = support::ReadFile(support::OtherAuthorityFile());
  const std::string hashed = "ssl/certs/" + support::TestAuthorityHashName();
  struct Case {
    const char* name;
    // Below the fake /etc, in the order written: relative path and content.
    std::vector<std::pair<std::string, std::string>> files;
    std::map<std::string, std::string> env;  // each "@" stands for the fake /etc
    bool want_trusted;
    std::vector<std::string> unreadable = {};  // files of `files` that the run cannot read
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
      {"unreadable, empty and certificate-less files of the system's folder take nothing away",
       {{"ssl/certs/0badf00d.0", other_ca},
        {"ssl/certs/0badf00e.0", ""},
        {hashed, test_ca},
        {"ssl/certs/0badf00f.0", "no certificate"},
        {"ssl/certs/0badf010.0", other_ca}},
       {},
       true,
       {"ssl/certs/0badf00d.0", "ssl/certs/0badf010.0"}},
      {"a certificate under a name that is not its hash adds nothing",
       {{"ssl/certs/00000000.0", test_ca}},
       {},
       false},
      {"SSL_CERT_DIR alone",
       {{"other/certs/0badf00e.0", ""},
        {"other/certs/" + support::TestAuthorityHashName(), test_ca},
        {"other/certs/0badf00d.0", other_ca}},
       {{"SSL_CERT_DIR", "@/other/certs"}},
       true,
       {"other/certs/0badf00d.0"}},
      {"SSL_CERT_DIR alone, a list of folders",
       {{"other/a/0badf00e.0", ""}, {"other/b/" + support::TestAuthorityHashName(), test_ca}},
       {{"SSL_CERT_DIR", "@/other/a:@/other/none::@/other/b"}},
       true},
      // libcurl 8.21 reads the bundle and folder it was built with, these, wherever none is named.
      {"SSL_CERT_DIR alone, and the system's folder and bundle beside it",
       {{"other/certs/00000000.0", test_ca},
        {hashed, test_ca},
        {"ssl/certs/ca-certificates.crt", test_ca}},
       {{"SSL_CERT_DIR", "@/other/certs"}},
       false},
      {"SSL_CERT_DIR alone, an empty folder",
       {{"other/certs/README", ""}, {"ssl/certs/ca-certificates.crt", test_ca}},
       {{"SSL_CERT_DIR", "@/other/certs"}},
       false},
      {"SSL_CERT_FILE and SSL_CERT_DIR still win",
       {{hashed, test_ca}, {"other/ca.pem", other_ca}, {"other/certs/README", ""}},
       {{"SSL_CERT_FILE", "@/other/ca.pem"}, {"SSL_CERT_DIR", "@/other/certs"}},
       false},
  };
  const e2e::MountNamespace system(kSetUp);
  {
    support::TempDir probe;
    Stage(probe.path(), {}, {});
    if (std::string why; !system.Available(probe.path(), why)) GTEST_SKIP() << why;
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
    Stage(fake, c.files, c.unreadable);
    for (auto [name, value] : c.env) {
      for (std::size_t at = value.find('@'); at != std::string::npos;
           at = value.find('@', at + fake.string().size())) {
        value.replace(at, 1, fake.string());
      }
      home.env[name] = value;
    }
    auto r = system.Run(fake, support::PluginCommand({"regions"}), home.env);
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
