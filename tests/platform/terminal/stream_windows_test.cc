/*
 * Checks on Windows what reaches a console, a pipe or a file, and who may use a new log.
 * FakeConsole stands behind seam::Console and keeps each Write with the mode and attributes in
 * force at that moment, so a test compares the whole course of a WriteToConsole call and then the
 * state it left. FdWriter and FdReader work on real descriptors. The log tests share a fixture
 * that makes a folder for the process and removes it, and AccessList reads back the permissions
 * that OpenLog gave or kept.
 */
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <sddl.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/wide.h"
#include "platform/terminal/console_seam.h"
#include "platform/terminal/stream.h"
#include "platform/terminal/terminal.h"

namespace platform::terminal {
namespace {

// One bit each in the console's attribute word, so colours are combined with OR: red and green
// give yellow, all three give white.
constexpr std::uint16_t kRed = FOREGROUND_RED;
constexpr std::uint16_t kGreen = FOREGROUND_GREEN;
constexpr std::uint16_t kBlue = FOREGROUND_BLUE;
constexpr std::uint16_t kBright = FOREGROUND_INTENSITY;
// The user's colours: white on blue, so that a row shows the background kept.
constexpr std::uint16_t kFound = kRed | kGreen | kBlue | BACKGROUND_BLUE;

// A console that keeps what it was shown, each piece with the attributes it was written in.
class FakeConsole : public seam::Console {
 public:
  // The mode is kept beside the text, so a test can tell whether sequences were written while the
  // console would act on them.
  struct Piece {
    std::wstring text;
    std::uint16_t attributes;
    std::uint32_t mode;
    bool operator==(const Piece&) const = default;
  };

  // The starting mode is not checked against takes_virtual_terminal, so a console can begin with
  // the bit set and still refuse it.
  FakeConsole(std::uint32_t mode, bool takes_virtual_terminal)
      : mode_(mode), takes_virtual_terminal_(takes_virtual_terminal) {}

  std::optional<std::uint32_t> Mode() override { return mode_; }
  // A refusal leaves mode_ as it was, and comes even when the bit is already in mode_. Setting the
  // present value again succeeds but adds nothing to mode_changes_.
  bool SetMode(std::uint32_t mode) override {
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 && !takes_virtual_terminal_) return false;
    if (mode != mode_) ++mode_changes_;
    mode_ = mode;
    return true;
  }
  std::optional<std::uint16_t> Attributes() override { return attributes_; }
  bool SetAttributes(std::uint16_t attributes) override {
    attributes_ = attributes;
    return true;
  }
  // The attributes and mode are copied at the time of the call, so a later change does not alter
  // the pieces already shown.
  bool Write(std::wstring_view text) override {
    shown_.push_back({std::wstring(text), attributes_, mode_});
    return true;
  }

  std::uint32_t mode_;
  bool takes_virtual_terminal_;
  std::uint16_t attributes_ = kFound;
  int mode_changes_ = 0;
  std::vector<Piece> shown_;
};

constexpr std::uint32_t kPlainMode = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;
constexpr std::uint32_t kVirtualTerminal = ENABLE_VIRTUAL_TERMINAL_PROCESSING;

// The whole text must arrive in one Write, converted to UTF-16: the bytes C3 AB become U+00EB and
// E6 97 A5 become U+65E5. From the plain mode, the two counted changes are the bit going on and
// coming off again.
TEST(WriteToConsole, AConsoleThatTakesTheVirtualTerminalModeIsShownTheSequencesForThatWrite) {
  struct Case {
    const char* name;
    std::uint32_t mode;
    int want_mode_changes;
  };
  const Case cases[] = {
      {"switched on for the write and off after it", kPlainMode, 2},
      {"already on: left on", kPlainMode | kVirtualTerminal, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeConsole console(c.mode, true);
    ASSERT_TRUE(seam::WriteToConsole(console, "\x1b[31;1mFAILED\x1b[0m Zo\xC3\xAB \xE6\x97\xA5\n"));
    const std::vector<FakeConsole::Piece> want = {
        {L"\x1b[31;1mFAILED\x1b[0m Zo\u00eb \u65e5\n", kFound, c.mode | kVirtualTerminal}};
    EXPECT_EQ(console.shown_, want);
    EXPECT_EQ(console.mode_, c.mode);
    EXPECT_EQ(console.mode_changes_, c.want_mode_changes);
  }
}

// Where the console refuses the mode, every colour role's sequence becomes its colour, bright,
// on the user's background; the reset gives the user's colours back, and nothing of a sequence
// is shown.
TEST(WriteToConsole, AConsoleThatRefusesTheModeShowsEachRoleInItsTextColours) {
  struct Case {
    const char* attributes;
    std::uint16_t want;
  };
  // A colour replaces all three foreground bits of kFound and leaves the blue background, so 33;1
  // gives red, green and bright on blue. A 1 by itself only adds the bright bit, and 37 sets the
  // three bits that kFound already has.
  const Case cases[] = {
      {"1", kFound | kBright},                               // header: bold
      {"33;1", kRed | kGreen | BACKGROUND_BLUE | kBright},   // command: yellow
      {"31;1", kRed | BACKGROUND_BLUE | kBright},            // failure: red
      {"32;1", kGreen | BACKGROUND_BLUE | kBright},          // success: green
      {"36;1", kGreen | kBlue | BACKGROUND_BLUE | kBright},  // names, prompt, table: cyan
      {"35;1", kRed | kBlue | BACKGROUND_BLUE | kBright},    // warning: magenta
      {"30", BACKGROUND_BLUE},                               // black
      {"37", kFound},                                        // white
  };
  // A console may also say that the mode is on and still refuse it.
  for (const std::uint32_t mode : {kPlainMode, kPlainMode | kVirtualTerminal}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.attributes) + " in mode " + std::to_string(mode));
      FakeConsole console(mode, false);
      const std::string text = std::string("a \x1b[") + c.attributes + "mZo\xC3\xAB\x1b[0m b\n";
      ASSERT_TRUE(seam::WriteToConsole(console, text));
      // The text is cut where the sequences stand: "a " before the colour, the name in the role's
      // colour, and " b" with its line end after the reset.
      const std::vector<FakeConsole::Piece> want = {
          {L"a ", kFound, mode}, {L"Zo\u00eb", c.want, mode}, {L" b\n", kFound, mode}};
      EXPECT_EQ(console.shown_, want);
      EXPECT_EQ(console.attributes_, kFound);
    }
  }
}

TEST(WriteToConsole, ARefusingConsoleIsShownNoSequenceAndLeftInTheUsersColours) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<FakeConsole::Piece> want;
  };
  // A sequence ends a piece even when it has no effect, so the first case gives a, b, c and d in
  // four writes. 38;5;208 and 1;2;3 are dropped whole: the 1 in the latter does not make d bright.
  // The escape before 7z is a literal of its own, because a hex escape would take the 7 as a
  // further digit.
  const Case cases[] = {
      {"a sequence that is no colour is not shown and changes nothing",
       "a\x1b[Kb\x1b[38;5;208mc\x1b[1;2;3md",
       {{L"a", kFound, kPlainMode},
        {L"b", kFound, kPlainMode},
        {L"c", kFound, kPlainMode},
        {L"d", kFound, kPlainMode}}},
      {"colour left on at the end of a write is taken off",
       "\x1b[32mok",
       {{L"ok", kGreen | BACKGROUND_BLUE, kPlainMode}}},
      {"a sequence that is not complete is text", "x\x1b[31", {{L"x\x1b[31", kFound, kPlainMode}}},
      {"an escape without its bracket is text",
       "\x1b"
       "7z",
       {{L"\x1b"
         L"7z",
         kFound, kPlainMode}}},
      {"an empty parameter resets",
       "\x1b[31mr\x1b[mw",
       {{L"r", kRed | BACKGROUND_BLUE, kPlainMode}, {L"w", kFound, kPlainMode}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeConsole console(kPlainMode, false);
    ASSERT_TRUE(seam::WriteToConsole(console, c.bytes));
    EXPECT_EQ(console.shown_, c.want);
    // Matters most for the green "ok", whose text holds no reset: the piece is green, yet the
    // console must end in kFound.
    EXPECT_EQ(console.attributes_, kFound);
  }
}

// A pipe's or a file's writer gets every byte as it was written: no line end is changed, no
// sequence is taken out, and UTF-8 stays UTF-8.
TEST(FdWriter, AFileOrAPipeGetsTheBytesUnchanged) {
  // Holds both a bare line feed and a carriage return with a line feed, so that a translation in
  // either direction would show.
  const std::string bytes = "\x1b[31;1mFAILED\x1b[0m Zo\xC3\xAB\n\r\nend";
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(::CreatePipe(&read_end, &write_end, nullptr, 0));
  // The descriptor takes over the handle, so closing the descriptor closes that end of the pipe
  // and no CloseHandle follows.
  const int write_fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(write_end), 0);
  const int read_fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(read_end), _O_RDONLY);
  ASSERT_GE(write_fd, 0);
  ASSERT_GE(read_fd, 0);
  EXPECT_FALSE(IsTerminal(write_fd));
  EXPECT_FALSE(IsTerminal(read_fd));
  EXPECT_FALSE(IsTerminal(-1));
  // Nothing reads until this returns, so the text has to fit in the pipe's buffer; it is 28 bytes
  // long.
  ASSERT_TRUE(FdWriter(write_fd).Write(bytes));
  ::_close(write_fd);

  // The write end is closed by now. Were it still open, the loop would block on the emptied pipe
  // instead of reaching its end.
  FdReader reader(read_fd);
  std::string got;
  for (;;) {
    char buffer[64];
    Result<std::size_t> n = reader.Read(buffer, sizeof buffer);
    // The loop ends on any error, and one that is not the end of input fails the test.
    if (!n) {
      EXPECT_TRUE(IsEof(n.error())) << n.error().message;
      break;
    }
    got.append(buffer, *n);
  }
  ::_close(read_fd);
  EXPECT_EQ(got, bytes);

  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("velmora-stream-" + std::to_string(::GetCurrentProcessId()));
  // Opened without _O_BINARY, so by default the C runtime's own write would turn a line feed into
  // a carriage return and line feed. The bytes must arrive unchanged all the same.
  const int file_fd = ::_wopen(file.c_str(), _O_CREAT | _O_TRUNC | _O_WRONLY, 0600);
  ASSERT_GE(file_fd, 0);
  EXPECT_FALSE(IsTerminal(file_fd));
  ASSERT_TRUE(FdWriter(file_fd).Write(bytes));
  ::_close(file_fd);
  // Binary, or the stream would fold line ends while reading and hide a change made by the writer.
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
  // Closed first, because Windows does not normally remove a file that is still open.
  in.close();
  std::filesystem::remove(file);
}

class OpenLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              (L"velmora-log-Zo\u00eb-\u65e5\u672c-" + std::to_wstring(::GetCurrentProcessId()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Goes through the wide form, since a path's narrow string may use a code page that lacks the
  // characters in the folder's name.
  static std::string Utf8(const std::filesystem::path& path) { return os::Narrow(path.wstring()); }

  std::filesystem::path folder_;
};

// The access list of `path` in the system's notation, and whom its entries name.
std::wstring AccessList(const std::filesystem::path& path, std::vector<std::wstring>* grantees) {
  // The list points into the descriptor, so only the descriptor is freed, and only after the
  // entries and the text have been taken from it.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ACL* list = nullptr;
  if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS) {
    return L"unreadable";
  }
  // A caller that wants only the text passes null for grantees, and a file without a list has no
  // entries to walk.
  for (DWORD i = 0; list != nullptr && grantees != nullptr && i < list->AceCount; ++i) {
    void* entry = nullptr;
    wchar_t* sid = nullptr;
    if (::GetAce(list, i, &entry) &&
        ::ConvertSidToStringSidW(&static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart, &sid)) {
      grantees->push_back(sid);
      ::LocalFree(sid);
    }
  }
  wchar_t* text = nullptr;
  ::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                         DACL_SECURITY_INFORMATION, &text, nullptr);
  // The text stays null when the conversion fails, which gives an empty string here.
  std::wstring shown = text != nullptr ? text : L"";
  ::LocalFree(text);
  ::LocalFree(descriptor);
  return shown;
}

// A new log, in a folder named outside ASCII, is the user's alone, as a mode of 0600 makes it on
// other systems; a log that is there keeps its access list. Both are appended to.
TEST_F(OpenLogTest, AppendsToANewFileOfTheUsersAloneOrToAnExistingOne) {
  const std::filesystem::path log = folder_ / "trace.log";
  const std::filesystem::path existing = folder_ / "existing.log";
  { std::ofstream(existing, std::ios::binary) << "old\n"; }
  // Taken before OpenLog touches the file, to be compared with the list at the end.
  const std::wstring inherited = AccessList(existing, nullptr);
  // Two rounds, so that the first creates the new log and the second finds it there. Opening it
  // again must keep "one" and add "two" after it.
  for (const char* line : {"one\n", "two\n"}) {
    for (const std::filesystem::path& path : {log, existing}) {
      Result<std::unique_ptr<FileWriter>> file = OpenLog(Utf8(path));
      ASSERT_TRUE(file) << file.error().message;
      ASSERT_TRUE((*file)->Write(line));
      ASSERT_TRUE((*file)->Close());
    }
  }
  std::ifstream in(log, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one\ntwo\n");
  std::ifstream old(existing, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old\none\ntwo\n");

  HANDLE token = nullptr;
  ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
  // The SID lies in this same buffer behind the TOKEN_USER that points to it, so the buffer has to
  // last until the SID is converted.
  char user[256];
  DWORD size = 0;
  ASSERT_TRUE(::GetTokenInformation(token, TokenUser, user, sizeof user, &size));
  ::CloseHandle(token);
  wchar_t* sid = nullptr;
  ASSERT_TRUE(::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &sid));
  const std::wstring me = sid;
  ::LocalFree(sid);
  // Wine keeps the list as the file's mode, which it shows with an entry for the system too.
  std::vector<std::wstring> grantees;
  const std::wstring list = AccessList(log, &grantees);
  // Needed beside the loop below, which would pass on an empty list of grantees.
  EXPECT_NE(std::find(grantees.begin(), grantees.end(), me), grantees.end()) << list;
  for (const std::wstring& grantee : grantees) {
    EXPECT_TRUE(grantee == me || grantee == L"S-1-5-18") << list;
  }
  EXPECT_EQ(AccessList(existing, nullptr), inherited);
}

TEST_F(OpenLogTest, RefusesAFolderAndASecondNameAndTakesTheNullDevice) {
  const std::filesystem::path log = folder_ / "trace.log";
  { std::ofstream(log) << "mine\n"; }
  // Gives the log a second name and so a link count of two, which the second case expects to be
  // refused.
  ASSERT_TRUE(::CreateHardLinkW((folder_ / "other").c_str(), log.c_str(), nullptr));
  struct Case {
    std::string path;
    const char* want_error;
  };
  const Case cases[] = {
      {Utf8(folder_), "is a directory"},
      {Utf8(log), "the file has more than one hard link"},
      {"NUL", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Result<std::unique_ptr<FileWriter>> file = OpenLog(c.path);
    if (c.want_error == nullptr) {
      ASSERT_TRUE(file) << file.error().message;
      EXPECT_TRUE((*file)->Write("x"));
    } else {
      ASSERT_FALSE(file);
      EXPECT_NE(file.error().message.find(c.want_error), std::string::npos) << file.error().message;
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // message begins with the path as the caller gave it.
      EXPECT_EQ(file.error().message.rfind("open " + c.path + ": ", 0), 0u) << file.error().message;
    }
  }
}

}  // namespace
}  // namespace platform::terminal
