// The built plug-in and the proxy of the usual variables: NO_PROXY read one way, the tunnel's
// answer none of the server's, and each failure before the tunnel stands worded as the proxy's.
// Each run has a mount namespace of its own whose host files know velmora.test and its
// subdomain api.velmora.test as 127.0.0.1 and look up no other name, so that no run asks a name
// server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/api_home.h"
#include "e2e/mount_namespace.h"
#include "e2e/windows_program.h"
#include "support/test_tls.h"

namespace {

constexpr char kRegions[] = R"({"regions":[{"name":"region-a","status":"available"}]})";
constexpr char kTip[] =
    "TIP: If you are behind a firewall and require an HTTP proxy, verify the https_proxy "
    "environment variable is correctly set. Else, check your network connection.\n";

// Puts the host files in place in memory, hides a name service cache that would ask past them,
// and runs the rest of its arguments. Exits with 97 when the namespace cannot be set up.
constexpr char kSetUp[] = R"sh(
fake=$1; shift
fail() { echo "$1" >&2; exit 97; }
mount -t tmpfs tmpfs "$fake" || fail "no tmpfs"
echo '127.0.0.1 localhost velmora.test api.velmora.test' >"$fake/hosts"
echo 'hosts: files' >"$fake/nsswitch.conf"
for file in hosts nsswitch.conf; do
  mount --bind "$fake/$file" "/etc/$file" || fail "no /etc/$file"
done
for cache in /run/nscd /var/run/nscd; do
  if [ -d "$cache" ]; then mount -t tmpfs tmpfs "$cache" || fail "no tmpfs on $cache"; fi
done
exec "$@"
)sh";

// Runs with the host files of kSetUp, from a folder of their own.
class Names {
 public:
  bool Available(std::string& why) const { return names_.Available(folder_.path(), why); }
  support::RunResult Run(const e2e::ApiHome& home, const std::string& command) const {
    return Run(home, support::PluginCommand({command}));
  }
  support::RunResult Run(const e2e::ApiHome& home, const std::vector<std::string>& command) const {
    return names_.Run(folder_.path(), command, home.env);
  }

 private:
  e2e::MountNamespace names_{kSetUp};
  support::TempDir folder_;
};

// The API at https://api.velmora.test:PORT, the proxy's tunnel to it, and a home that trusts its
// certificate and names that endpoint.
struct Tunnelled {
  Tunnelled() : home(api) {
    api.On("GET", "/v1/regions").Reply(200, kRegions);
    home.env["NIMBREL_VX_NG_API_ENDPOINT"] = endpoint();
    home.env["SSL_CERT_FILE"] = support::TestAuthorityFile();
  }
  std::string host() const { return "api.velmora.test:" + std::to_string(api.port()); }
  std::string endpoint() const { return "https://" + host(); }

  support::FakeServer api{{.mode = support::Mode::kTLS,
                           .fail_on_unused = false,
                           .certificate = {.hosts = {"api.velmora.test"}}}};
  e2e::ApiHome home;
};

// NO_PROXY exempts a name, the domains above it, with or without a leading or trailing dot and
// in any letter case; a blank ends its list and "*" stands alone; the lower-case name counts
// when the upper-case one is unset.
TEST(Proxy, NoProxyExemptsANameAndTheDomainsAboveItOneWay) {
  Names names;
  if (std::string why; !names.Available(why)) GTEST_SKIP() << why;
  Tunnelled t;
  support::FakeServer proxy({.fail_on_unused = false});
  proxy.On("CONNECT", t.host()).Reply({.tunnel_to = t.api.port()});
  struct Case {
    const char* name;
    const char* upper;  // NO_PROXY
    const char* lower;  // no_proxy
    bool want_proxied;
  };
  const Case cases[] = {
      {"nothing exempt", "", "", true},
      {"the name", "api.velmora.test", "", false},
      {"a domain above it", "velmora.test", "", false},
      {"the top domain", "test", "", false},
      {"a leading dot", ".velmora.test", "", false},
      {"capitals and a trailing dot", "VELMORA.TEST.", "", false},
      {"another name ending alike", "elmora.test", "", true},
      {"a subdomain of it", "x.api.velmora.test", "", true},
      {"a list", "other.test, velmora.test", "", false},
      {"a list that a blank ends", "other.test velmora.test", "", true},
      {"every host", "*", "", false},
      {"a star among others", "other.test,*", "", true},
      {"the lower-case name", "", "velmora.test", false},
      {"the upper-case name first", "other.test", "velmora.test", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.home.env["HTTPS_PROXY"] = proxy.URL();
    if (e2e::WindowsProgram()) {
      // Windows matches a variable's name in any letter case: the two names are one variable.
      if (*c.upper != '\0' && *c.lower != '\0') continue;
      t.home.env.erase("NO_PROXY");
      t.home.env.erase("no_proxy");
      if (*c.upper != '\0') t.home.env["NO_PROXY"] = c.upper;
      if (*c.lower != '\0') t.home.env["no_proxy"] = c.lower;
    } else {
      t.home.env["NO_PROXY"] = c.upper;
      t.home.env["no_proxy"] = c.lower;
    }
    const std::size_t before = proxy.Requests().size();
    const auto r = names.Run(t.home, "regions");
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("region-a"), std::string::npos) << r.out;
    EXPECT_EQ(proxy.Requests().size() - before, c.want_proxied ? 1u : 0u);
  }
}

// Through the tunnel, the trace shows the server's head alone: nothing of the proxy's answer.
TEST(Proxy, TheTraceShowsNothingOfTheProxysAnswer) {
  Names names;
  if (std::string why; !names.Available(why)) GTEST_SKIP() << why;
  Tunnelled t;
  support::FakeServer proxy;
  proxy.On("CONNECT", t.host())
      .Reply({.reason = "Tunnel Standing",
              .header = {{"Proxy-Agent", "PROXY-AGENT-1"}},
              .tunnel_to = t.api.port()});
  t.home.env["HTTPS_PROXY"] = proxy.URL();
  t.home.env["NIMBREL_TRACE"] = "true";
  const auto r = names.Run(t.home, "regions");
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("region-a"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("HTTP/1.1 200 OK\r\n"), std::string::npos) << r.err;
  for (const char* text : {"Tunnel Standing", "PROXY-AGENT-1"}) {
    EXPECT_EQ(r.err.find(text), std::string::npos) << text << " in\n" << r.err;
  }
}

// An HTTPS proxy is checked as the server is, against the same authorities, and not at all where
// the host file turns checking off; a refused certificate is the proxy's.
TEST(Proxy, AnHttpsProxyIsCheckedAsTheServerIs) {
  Names names;
  if (std::string why; !names.Available(why)) GTEST_SKIP() << why;
  struct Case {
    const char* name;
    support::CertificateOptions certificate;  // the proxy's
    bool ssl_disabled;
    std::string want;  // "" where the regions are listed
  };
  const Case cases[] = {
      {"from the trusted authority", {}, false, ""},
      {"self-signed",
       {.self_signed = true},
       false,
       "the proxy's certificate was refused - unknown authority"},
      {"self-signed, with SSLDisabled", {.self_signed = true}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tunnelled t;
    support::FakeServer proxy(
        {.mode = support::Mode::kTLS, .fail_on_unused = false, .certificate = c.certificate});
    proxy.On("CONNECT", t.host()).Reply({.tunnel_to = t.api.port()});
    t.home.env["HTTPS_PROXY"] = proxy.URL();
    if (c.ssl_disabled) {
      const auto file = t.home.path() / "cfg" / "config.json";
      support::WriteFile(file, "{\"SSLDisabled\": true, " + support::ReadFile(file).substr(1));
    }
    const auto r = names.Run(t.home, "regions");
    if (c.want.empty()) {
      EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
      EXPECT_NE(r.out.find("region-a"), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
      EXPECT_NE(r.out.find(c.want), std::string::npos) << r.out;
      EXPECT_TRUE(t.api.Requests().empty());
    }
  }
}

// Until the tunnel stands, what fails is the proxy: no server was reached, and only a proxy that
// could not be reached gets the tip. A name no host file knows is never looked up further; a
// SOCKS proxy may leave the host's name to be looked up here.
TEST(Proxy, EachFailureBeforeTheTunnelStandsIsTheProxys) {
  Names names;
  if (std::string why; !names.Available(why)) GTEST_SKIP() << why;
  Tunnelled t;
  support::FakeServer closed({.mode = support::Mode::kClosedPort});
  support::FakeServer hang_up({.mode = support::Mode::kHangUp});
  support::FakeServer refusing;
  refusing.On("CONNECT", t.host()).Reply(403, "no");
  support::FakeServer unreadable;
  unreadable.On("CONNECT", t.host())
      .Reply({.hang_up = true, .bytes = "HTTP/1.1 200 OK\r\nX: y\r\r\n\r\n"});
  support::FakeServer socks({.mode = support::Mode::kSocks5, .relay_to = t.api.port()});
  support::FakeServer unreaching(
      {.mode = support::Mode::kSocks5, .socks_refusal = support::SocksRefusal::kHostUnreachable});
  struct Case {
    const char* name;
    std::string proxy;
    std::string endpoint;  // "": the tunnelled API's
    bool want_tip;
    std::string want;
  };
  const Case cases[] = {
      {"a proxy that refuses the connection", closed.URL(), "", true,
       "could not connect to the proxy"},
      {"a proxy whose name is unknown", "http://proxy.velmora.invalid:3128", "", true,
       "could not resolve the proxy's host"},
      {"a host whose name is unknown, with no proxy", "", "https://api.velmora.invalid", true,
       "could not resolve host \"api.velmora.invalid\""},
      {"a host whose name is unknown, through a SOCKS proxy that leaves it to be looked up here",
       "socks5://127.0.0.1:" + std::to_string(socks.port()), "https://api.velmora.invalid", true,
       "could not resolve host \"api.velmora.invalid\""},
      {"a proxy that closes the connection", hang_up.URL(), "", false,
       "the proxy closed the connection before its answer to the tunnel request ended"},
      {"a SOCKS proxy that cannot reach the host",
       "socks5h://127.0.0.1:" + std::to_string(unreaching.port()), "", false,
       "the SOCKS proxy could not connect to " + t.host() + " (host unreachable)"},
      {"a proxy that refuses the tunnel", refusing.URL(), "", false,
       "the proxy refused a tunnel to " + t.host() + " (status 403)"},
      {"a proxy whose answer cannot be read", unreadable.URL(), "", false,
       "the proxy's answer to the tunnel request could not be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string endpoint = c.endpoint.empty() ? t.endpoint() : c.endpoint;
    t.home.env["HTTPS_PROXY"] = c.proxy;
    t.home.env["NIMBREL_VX_NG_API_ENDPOINT"] = endpoint;
    const auto r = names.Run(t.home, "regions");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.out, std::string("Listing regions") + e2e::kAsUser + "FAILED\n" +
                         (c.want_tip ? kTip : "") + "Get " + endpoint +
                         "/v1/regions?version=2019-01-01: " + c.want + "\n\n");
  }
  EXPECT_TRUE(t.api.Requests().empty());
}

// libcurl 8.14 says that the host's name was not found where the proxy's lookup fails before
// the call that starts it returns: a resolver that ends at once, or a name under .onion, which
// libcurl from 8.5 refuses to look up. Through an HTTP proxy no name but the proxy's is ever
// looked up, and the failure is the proxy's, every time.
TEST(Proxy, AProxysNameNotFoundAtOnceIsTheProxys) {
  Names names;
  if (std::string why; !names.Available(why)) GTEST_SKIP() << why;
  Tunnelled t;
  t.home.env["HTTPS_PROXY"] = "http://proxy.velmora.onion:3128";
  const auto r = names.Run(t.home, "regions");
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_EQ(r.out, std::string("Listing regions") + e2e::kAsUser + "FAILED\n" + kTip + "Get " +
                       t.endpoint() +
                       "/v1/regions?version=2019-01-01: could not resolve the proxy's host\n\n");
}

}  // namespace
