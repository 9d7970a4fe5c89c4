// Without SSL_CERT_FILE or SSL_CERT_DIR the plug-in checks certificates against the system's
// authorities wherever the system keeps them: the hashed folder /etc/ssl/certs, or else the
// bundle file of its family; Windows' ROOT store on Windows. Each run has a mount namespace of its
// own, in which /etc/ssl and /etc/pki hold only what the case puts there.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/api_home.h"
#include "e2e/mount_namespace.h"
#include "e2e/windows_program.h"
#include "support/libcurl_tls.h"
#include "support/test_tls.h"

namespace {

namespace fs = std::filesystem;

// Makes /etc/ssl, /etc/pki and the fake folder's other/ folders in memory, writes the case's files
// there in the order its list names them (files/PATH to /etc/PATH, or to the fake folder's PATH
// for other/), makes those of its second list unreadable and those of its third FIFOs, which
// nothing ever writes to, and runs the rest of its arguments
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
while IFS= read -r path; do
  to=$(place "$path")
  mkdir -p "$(dirname "$to")" && mkfifo "$to" || fail "no FIFO $to"
done <"$fake/fifos"
exec setpriv --bounding-set=-all --inh-caps=-all "$@"
)sh";

// Runs its arguments, then ends the wineserver of WINEPREFIX, and exits as they did.
constexpr char kEndingWineserver[] =
    R"("$@"; status=$?; /usr/lib/wine/wineserver -k 2>/dev/null; exit $status)";

// Sets up `fake` for kSetUp: the files, in order, those to make unreadable and the FIFOs.
void Stage(const fs::path& fake, const std::vector<std::pair<std::string, std::string>>& files,
           const std::vector<std::string>& unreadable, const std::vector<std::string>& fifos) {
  for (const char* folder : {"ssl", "pki", "other", "scratch", "files"}) {
    fs::create_directories(fake / folder);
  }
  std::string written;
  for (const auto& [path, content] : files) {
    support::WriteFile(fake / "files" / path, content);
    written += path + "\n";
  }
  const auto lines = [](const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += path + "\n";
    return text;
  };
  support::WriteFile(fake / "written", written);
  support::WriteFile(fake / "unreadable", lines(unreadable));
  support::WriteFile(fake / "fifos", lines(fifos));
}

// What a run trusts, of each case: the server's certificate, refused as of an unknown authority,
// or no certificate at all, since its authorities cannot be read.
enum class Outcome { kTrusted, kRefused, kUnreadable };

struct Case {
  std::string name;
  // Below the fake /etc, in the order written: relative path and content.
  std::vector<std::pair<std::string, std::string>> files;
  // Each "@" stands for the fake /etc, as the program names it.
  std::map<std::string, std::string> env;
  Outcome want;
  std::vector<std::string> unreadable = {};  // files of `files` that the run cannot read
  std::vector<std::string> fifos = {};       // FIFOs, which nothing writes to
};

// Runs each case in a mount namespace of its own against a TLS server of the test authority.
void RunCases(const std::vector<Case>& cases) {
  if (!support::LibcurlOnOpenSsl()) GTEST_SKIP() << support::kNotOpenSsl;
  const e2e::MountNamespace system(kSetUp);
  {
    support::TempDir probe;
    Stage(probe.path(), {}, {}, {});
    if (std::string why; !system.Available(probe.path(), why)) GTEST_SKIP() << why;
  }
  // A Windows program's ROOT store is kept by its wineserver, which reads the host's bundle into
  // it and keeps all it ever read, and which opens the files the program names in the mount
  // namespace it started in: each case has a wineserver of its own, of a prefix of the test's
  // own, started in its namespace and ended with its run.
  const bool windows = e2e::WindowsProgram();
  const std::optional<support::TempDir> prefix =
      windows ? std::make_optional<support::TempDir>() : std::nullopt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeServer api({.mode = support::Mode::kTLS});
    // A run that does not trust the server never gets as far as a request.
    if (c.want == Outcome::kTrusted) {
      api.On("GET", "/v1/regions")
          .Reply(200, R"({"regions":[{"name":"region-a","status":"available"}]})");
    }
    e2e::ApiHome home(api);
    const fs::path fake = home.path() / "etc";
    Stage(fake, c.files, c.unreadable, c.fifos);
    const std::string named = support::ProgramPath(fake);
    for (auto [name, value] : c.env) {
      for (std::size_t at = value.find('@'); at != std::string::npos;
           at = value.find('@', at + named.size())) {
        value.replace(at, 1, named);
      }
      home.env[name] = value;
    }
    std::vector<std::string> command = support::PluginCommand({"regions"});
    if (windows) {
      home.env["WINEPREFIX"] = prefix->path().string();
      command.insert(command.begin(), {"/bin/sh", "-c", kEndingWineserver, "sh"});
    }
    auto r = system.Run(fake, command, home.env);
    switch (c.want) {
      case Outcome::kTrusted:
        EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("region-a"), std::string::npos) << r.out;
        break;
      case Outcome::kRefused:
        EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
        EXPECT_NE(r.out.find("Received invalid SSL certificate from 127.0.0.1:" +
                             std::to_string(api.port()) + " - unknown authority"),
                  std::string::npos)
            << r.out;
        break;
      case Outcome::kUnreadable:
        EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
        EXPECT_NE(r.out.find("the authorities to check the server's certificate against could "
                             "not be read"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(api.Connections(), 0);
        break;
    }
    EXPECT_TRUE(c.want == Outcome::kTrusted || api.Requests().empty());
  }
}

using enum Outcome;

TEST(TrustStore, TheSystemsAuthoritiesAreFoundWhereverItKeepsThem) {
  if (e2e::WindowsProgram()) GTEST_SKIP() << "a POSIX system's places; Windows has its ROOT store";
  const std::string test_ca = support::ReadFile(support::TestAuthorityFile());
  const std::string other_ca = support::ReadFile(support::OtherAuthorityFile());
  const std::string hashed = "ssl/certs/" + support::TestAuthorityHashName();
  std::vector<Case> cases = {
      {"hash links in /etc/ssl/certs", {{hashed, test_ca}}, {}, kTrusted},
      {"Fedora and RHEL",
       {{"ssl/certs/README", "no hash links here"}, {"pki/tls/certs/ca-bundle.crt", test_ca}},
       {},
       kTrusted},
      {"Fedora and RHEL, the extracted bundle",
       {{"pki/ca-trust/extracted/pem/tls-ca-bundle.pem", test_ca}},
       {},
       kTrusted},
      {"openSUSE", {{"ssl/ca-bundle.pem", test_ca}}, {}, kTrusted},
      {"a bundle under /etc/pki/tls", {{"pki/tls/cacert.pem", test_ca}}, {}, kTrusted},
      {"a bundle at /etc/ssl/cert.pem", {{"ssl/cert.pem", test_ca}}, {}, kTrusted},
      {"a bundle in /etc/ssl/certs without hash links",
       {{"ssl/certs/ca-certificates.crt", test_ca}},
       {},
       kTrusted},
      {"hash links go before any bundle",
       {{hashed, test_ca}, {"pki/tls/certs/ca-bundle.crt", other_ca}},
       {},
       kTrusted},
      // As OpenSSL's default paths have it, and the common "cat corp.pem >> ca-certificates.crt".
      {"an authority of the bundle beside the hashed folder, which has no link to it",
       {{"ssl/certs/0badf00d.0", other_ca}, {"ssl/certs/ca-certificates.crt", other_ca + test_ca}},
       {},
       kTrusted},
      {"no authorities at all", {}, {}, kRefused},
      {"unreadable, empty and certificate-less files of the system's folder take nothing away",
       {{"ssl/certs/0badf00d.0", other_ca},
        {"ssl/certs/0badf00e.0", ""},
        {hashed, test_ca},
        {"ssl/certs/0badf00f.0", "no certificate"},
        {"ssl/certs/0badf010.0", other_ca}},
       {},
       kTrusted,
       {"ssl/certs/0badf00d.0", "ssl/certs/0badf010.0"}},
      {"a certificate under a name that is not its hash adds nothing",
       {{"ssl/certs/00000000.0", test_ca}},
       {},
       kRefused},
      {"SSL_CERT_DIR alone",
       {{"other/certs/0badf00e.0", ""},
        {"other/certs/" + support::TestAuthorityHashName(), test_ca},
        {"other/certs/0badf00d.0", other_ca}},
       {{"SSL_CERT_DIR", "@/other/certs"}},
       kTrusted,
       {"other/certs/0badf00d.0"}},
      {"SSL_CERT_DIR alone, a list of folders",
       {{"other/a/0badf00e.0", ""}, {"other/b/" + support::TestAuthorityHashName(), test_ca}},
       {{"SSL_CERT_DIR", "@/other/a:@/other/none::@/other/b"}},
       kTrusted},
      // libcurl 8.21 reads the bundle and folder it was built with, these, wherever none is named.
      {"SSL_CERT_DIR alone, and the system's folder and bundle beside it",
       {{"other/certs/00000000.0", test_ca},
        {hashed, test_ca},
        {"ssl/certs/ca-certificates.crt", test_ca}},
       {{"SSL_CERT_DIR", "@/other/certs"}},
       kRefused},
      {"SSL_CERT_DIR alone, an empty folder",
       {{"other/certs/README", ""}, {"ssl/certs/ca-certificates.crt", test_ca}},
       {{"SSL_CERT_DIR", "@/other/certs"}},
       kRefused},
      {"SSL_CERT_FILE alone, and the system's hashed folder with it",
       {{hashed, test_ca}, {"other/ca.pem", other_ca}},
       {{"SSL_CERT_FILE", "@/other/ca.pem"}},
       kTrusted},
      {"SSL_CERT_FILE and SSL_CERT_DIR still win",
       {{hashed, test_ca}, {"other/ca.pem", other_ca}, {"other/certs/README", ""}},
       {{"SSL_CERT_FILE", "@/other/ca.pem"}, {"SSL_CERT_DIR", "@/other/certs"}},
       kRefused},
  };
  // Of two bundles, the one earlier in the order looked for is read, and the later one not.
  const char* bundles[] = {"pki/tls/certs/ca-bundle.crt",
                           "pki/ca-trust/extracted/pem/tls-ca-bundle.pem",
                           "ssl/ca-bundle.pem",
                           "pki/tls/cacert.pem",
                           "ssl/cert.pem",
                           "ssl/certs/ca-certificates.crt"};
  for (std::size_t i = 0; i + 1 < std::size(bundles); ++i) {
    cases.push_back({std::string(bundles[i]) + " before " + bundles[i + 1],
                     {{bundles[i], test_ca}, {bundles[i + 1], other_ca}},
                     {},
                     kTrusted});
    cases.push_back({std::string(bundles[i + 1]) + " after " + bundles[i],
                     {{bundles[i], other_ca}, {bundles[i + 1], test_ca}},
                     {},
                     kRefused});
  }
  RunCases(cases);
}

// A hashed folder's file that cannot be loaded, whatever it is, hides the files after it under
// the same hash, as OpenSSL's own lookup has it; the certificate is refused in its own words. A
// FIFO is never opened, so that no run waits on it.
TEST(TrustStore, AFileOfAFolderThatCannotBeLoadedHidesTheNextAndNothingButAFileIsOpened) {
  if (e2e::WindowsProgram()) GTEST_SKIP() << "a POSIX system's folder and FIFOs";
  const std::string test_ca = support::ReadFile(support::TestAuthorityFile());
  const std::string other_ca = support::ReadFile(support::OtherAuthorityFile());
  const std::string first = support::TestAuthorityHashName();
  const std::string second = first.substr(0, first.size() - 1) + "1";
  std::vector<Case> cases = {
      {"the next file, readable", {{"ssl/certs/" + second, test_ca}}, {}, kRefused},
      {"an empty file first",
       {{"ssl/certs/" + first, ""}, {"ssl/certs/" + second, test_ca}},
       {},
       kRefused},
      {"a file without a certificate first",
       {{"ssl/certs/" + first, "no certificate"}, {"ssl/certs/" + second, test_ca}},
       {},
       kRefused},
      {"an unreadable file first",
       {{"ssl/certs/" + first, other_ca}, {"ssl/certs/" + second, test_ca}},
       {},
       kRefused,
       {"ssl/certs/" + first}},
      {"a folder first",
       {{"ssl/certs/" + first + "/README", ""}, {"ssl/certs/" + second, test_ca}},
       {},
       kRefused},
      {"a FIFO first",
       {{"ssl/certs/0badf00d.0", other_ca}, {"ssl/certs/" + second, test_ca}},
       {},
       kRefused,
       {},
       {"ssl/certs/" + first}},
      {"a FIFO first, in SSL_CERT_DIR",
       {{"other/certs/" + second, test_ca}},
       {{"SSL_CERT_DIR", "@/other/certs"}},
       kRefused,
       {},
       {"other/certs/" + first}},
      {"a FIFO in one folder of SSL_CERT_DIR, the authority in the next",
       {{"other/b/" + first, test_ca}},
       {{"SSL_CERT_DIR", "@/other/a:@/other/b"}},
       kTrusted,
       {},
       {"other/a/" + first}},
      {"SSL_CERT_FILE a FIFO",
       {{"ssl/certs/" + first, test_ca}},
       {{"SSL_CERT_FILE", "@/other/ca.pem"}},
       kUnreadable,
       {},
       {"other/ca.pem"}},
  };
  RunCases(cases);
}

// A Windows program checks against Windows' ROOT store where neither variable is set, and against
// what they name, as on Linux, where either is; nothing of a POSIX system's places. Wine fills
// the ROOT store from the host's bundle, /etc/ssl/certs/ca-certificates.crt, at each run: an
// authority in no store is refused under Wine as on Windows.
TEST(TrustStore, OnWindowsTheRootStoreIsReadWhereNoVariableIsSet) {
  if (!e2e::WindowsProgram()) GTEST_SKIP() << "Windows' certificate store";
  const std::string test_ca = support::ReadFile(support::TestAuthorityFile());
  const std::string other_ca = support::ReadFile(support::OtherAuthorityFile());
  const std::string hashed = "ssl/certs/" + support::TestAuthorityHashName();
  constexpr char kRoots[] = "ssl/certs/ca-certificates.crt";
  RunCases({
      {"an authority of the ROOT store", {{kRoots, other_ca + test_ca}}, {}, kTrusted},
      {"an authority in no store", {{kRoots, other_ca}}, {}, kRefused},
      {"SSL_CERT_FILE",
       {{kRoots, other_ca}, {"other/ca.pem", test_ca}},
       {{"SSL_CERT_FILE", "@/other/ca.pem"}},
       kTrusted},
      {"SSL_CERT_FILE, and not the ROOT store with it",
       {{kRoots, test_ca}, {"other/ca.pem", other_ca}},
       {{"SSL_CERT_FILE", "@/other/ca.pem"}},
       kRefused},
      {"SSL_CERT_FILE alone, and no folder /etc/ssl/certs with it",
       {{kRoots, other_ca}, {hashed, test_ca}, {"other/ca.pem", other_ca}},
       {{"SSL_CERT_FILE", "@/other/ca.pem"}},
       kRefused},
      // Split at a colon, the first folder's name would be its drive's letter alone.
      {"SSL_CERT_DIR, a list of folders as Windows separates them, the first",
       {{kRoots, other_ca}, {"other/a/" + support::TestAuthorityHashName(), test_ca}},
       {{"SSL_CERT_DIR", "@/other/a;@/other/none"}},
       kTrusted},
      {"SSL_CERT_DIR, a list of folders as Windows separates them, a later one",
       {{kRoots, other_ca},
        {"other/a/README", ""},
        {"other/b/" + support::TestAuthorityHashName(), test_ca}},
       {{"SSL_CERT_DIR", "@/other/a;@/other/none;;@/other/b"}},
       kTrusted},
  });
}

}  // namespace
