// A release file needs nothing of the system it runs on but glibc, libgcc_s and the libcurl that
// it loads at its first request: every other library is linked in, and it asks glibc and libgcc_s
// for nothing newer than the oldest system it serves has (glibc 2.34, libgcc_s's GCC_7.0.0). A
// Windows file and the DLLs shipped beside it need nothing but Windows' own DLLs and each other.
// The rows read the file that VELMORA_TEST_BINARY names; the build's own program is no release
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/windows_program.h"
#include "support/run.h"

namespace {

class ReleaseFile : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("VELMORA_TEST_BINARY") == nullptr) {
      GTEST_SKIP() << "no release file under test: VELMORA_TEST_BINARY names one";
    }
    if (e2e::WindowsProgram() != Windows()) {
      GTEST_SKIP() << (Windows() ? "a Windows file's row" : "an ELF file's row");
    }
  }
  // Whether the fixture reads Windows files; ReleaseFile's rows read ELF files.
  virtual bool Windows() const { return false; }

  // What readelf says of the file, with the given options.
  static std::string Readelf(std::vector<std::string> options) {
    options.push_back("-W");
    options.push_back(support::PluginBinary());
    const auto r = support::Run({.args = options}, "/usr/bin/readelf");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return r.out;
  }

  // Every first group of `pattern`'s matches in `text`.
  static std::vector<std::string> All(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
      found.push_back((*it)[1]);
    }
    return found;
  }
};

TEST_F(ReleaseFile, NeedsNoLibraryButGlibcsAndLibgcc) {
  const std::set<std::string> kAllowed = {
      "libc.so.6",  "libm.so.6",     "libdl.so.2",           "libpthread.so.0",
      "librt.so.1", "libgcc_s.so.1", "ld-linux-x86-64.so.2", "ld-linux-aarch64.so.1"};
  const auto needed = All(Readelf({"-d"}), R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
  EXPECT_FALSE(needed.empty());
  for (const auto& library : needed) EXPECT_TRUE(kAllowed.contains(library)) << library;
}

// Versions compare by their numbers: GLIBC_2.4 is older than GLIBC_2.34.
std::vector<int> Numbers(const std::string& version) {
  std::vector<int> numbers;
  std::istringstream in(version);
  for (std::string part; std::getline(in, part, '.');) numbers.push_back(std::stoi(part));
  return numbers;
}

TEST_F(ReleaseFile, AsksForNoVersionPastGlibc234OrGcc7) {
  const auto versions = All(Readelf({"-V"}), R"(Name: (\S+)\s+Flags)");
  EXPECT_FALSE(versions.empty());
  const std::regex form(R"((GLIBC|GCC)_(\d+(?:\.\d+)*))");
  for (const auto& version : versions) {
    std::smatch m;
    // libstdc++ (GLIBCXX, CXXABI) is linked in, and glibc's private symbols are no interface.
    ASSERT_TRUE(std::regex_match(version, m, form)) << version;
    const auto newest = m[1] == "GLIBC" ? std::vector{2, 34} : std::vector{7, 0, 0};
    EXPECT_LE(Numbers(m[2]), newest) << version;
  }
}

// The glibc functions that the file defines for itself stay its own: a library it loads, libcurl
// and what that needs, calls its glibc's.
TEST_F(ReleaseFile, OffersNoneOfItsOwnGlibcFunctionsToTheLibrariesItLoads) {
  const auto offered =
      All(Readelf({"--dyn-syms"}), R"(\d+: [0-9a-f]+\s+\d+ \w+\s+\w+\s+\w+\s+\d+ (\S+)\n)");
  for (const auto& name : offered) {
    EXPECT_FALSE(name == "arc4random" || name.starts_with("__isoc23_")) << name;
  }
}

TEST_F(ReleaseFile, IsPositionIndependentAndItsCodeIsBuiltForBranchTracking) {
  EXPECT_NE(Readelf({"-h"}).find("DYN (Position-Independent Executable file)"), std::string::npos);
  EXPECT_FALSE(All(Readelf({"-d"}), R"(\(FLAGS_1\)\s+Flags:.*\b(PIE)\b)").empty());
  if (Readelf({"-h"}).find("Advanced Micro Devices X86-64") == std::string::npos) return;
  // Debian builds RE2, utf8proc and glibc's start files without branch tracking, so the file as a
  // whole carries no mark of it; the program's own functions begin with endbr64.
  const auto main =
      All(Readelf({"-s"}), R"(\d+: ([0-9a-f]+)\s+\d+ FUNC\s+GLOBAL\s+\w+\s+\d+ main\n)");
  ASSERT_EQ(main.size(), 1u) << "the file keeps the symbol main";
  const unsigned long address = std::stoul(main[0], nullptr, 16);
  const std::regex section(R"(\] \.text\s+PROGBITS\s+([0-9a-f]+) ([0-9a-f]+))");
  std::smatch m;
  const std::string sections = Readelf({"-S"});
  ASSERT_TRUE(std::regex_search(sections, m, section));
  const unsigned long offset =
      address - std::stoul(m[1], nullptr, 16) + std::stoul(m[2], nullptr, 16);
  std::ifstream file(support::PluginBinary(), std::ios::binary);
  file.seekg(static_cast<std::streamoff>(offset));
  std::string start(4, '\0');
  file.read(start.data(), 4);
  EXPECT_EQ(start, "\xf3\x0f\x1e\xfa") << "main does not begin with endbr64";
}

class WindowsReleaseFile : public ReleaseFile {
 protected:
  bool Windows() const override { return true; }
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// What Windows 10 has in its system folder of what a program of MinGW-w64 and its libraries
// import; names in lower case, as Windows matches them in any case.
const std::set<std::string> kWindowsOwn = {
    "advapi32.dll", "bcrypt.dll", "crypt32.dll", "gdi32.dll",   "kernel32.dll", "msvcrt.dll",
    "ntdll.dll",    "ole32.dll",  "secur32.dll", "shell32.dll", "user32.dll",   "ws2_32.dll"};

// libstdc++, libgcc and winpthread are linked in, so the program imports none of their DLLs; the
// DLLs shipped beside it (libcurl's and OpenSSL's) import nothing that is not there or Windows'.
TEST_F(WindowsReleaseFile, ItAndItsDllsImportOnlyWindowsOwnDllsAndThoseBesideIt) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(support::PluginBinary()).parent_path();
  std::set<std::string> beside;
  std::vector<fs::path> files = {support::PluginBinary()};
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (Lower(entry.path().extension().string()) != ".dll") continue;
    beside.insert(Lower(entry.path().filename().string()));
    files.push_back(entry.path());
  }
  EXPECT_TRUE(beside.contains("libcurl-4.dll")) << "no libcurl-4.dll beside the program";
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const auto r =
        support::Run({.args = {"-p", file.string()}}, "/usr/bin/x86_64-w64-mingw32-objdump");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto imported = All(r.out, R"(\n\s*DLL Name: (\S+))");
    EXPECT_FALSE(imported.empty());
    for (const std::string& name : imported) {
      EXPECT_TRUE(kWindowsOwn.contains(Lower(name)) || beside.contains(Lower(name))) << name;
    }
  }
}

}  // namespace
