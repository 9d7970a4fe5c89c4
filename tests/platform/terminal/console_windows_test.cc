// The streams on a real console: the test runs a copy of itself on a pseudo-console of its own,
// types there, and has the copy report what it read or wrote and what its screen shows.
// CreatePseudoConsole is declared for Windows 10 1809 and later.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#undef NTDDI_VERSION
#define NTDDI_VERSION 0x0A000006
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/os/environment.h"
#include "platform/os/wide.h"
#include "platform/terminal/stream.h"
#include "platform/terminal/terminal.h"
#include "support/scoped_env.h"

namespace platform::terminal {
namespace {

constexpr const char* kChild = "VELMORA_TEST_HIDDEN_READER";

HANDLE OpenConsole(const wchar_t* name) {
  return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

bool Echoes(HANDLE input) {
  DWORD mode = 0;
  return ::GetConsoleMode(input, &mode) && (mode & ENABLE_ECHO_INPUT) != 0;
}

// What the copy on the pseudo-console reads: one hidden line, or the input as FdReader reads
// it up to its first line feed.
constexpr const char* kReadMode = "VELMORA_TEST_READ_MODE";

Result<std::string> ReadAsLine(int fd) {
  FdReader reader(fd);
  std::string bytes;
  for (;;) {
    char c = 0;
    Result<std::size_t> n = reader.Read(&c, 1);
    if (!n) return n.error();
    bytes.push_back(c);
    if (c == '\n') return bytes;
  }
}

// The copy on the pseudo-console reads and writes to the file that the variable names what it
// got, whether the console echoes and whether the answer is on the screen, before any test runs.
[[maybe_unused]] const bool kIsChild = [] {
  const std::optional<std::string> report = os::GetEnv(kChild);
  if (!report) return false;
  const HANDLE input = OpenConsole(L"CONIN$");
  const HANDLE output = OpenConsole(L"CONOUT$");
  if (os::GetEnvOrEmpty(kReadMode) == "colour") {
    // The word and its colour as the console keeps them, and its mode after the write.
    DWORD mode = 0;
    ::GetConsoleMode(output, &mode);
    const int out = ::_open_osfhandle(reinterpret_cast<intptr_t>(output), 0);
    const Result<void> written = FdWriter(out).Write("\x1b[31;1mF\xC3\x84IL\x1b[0m ok\n");
    DWORD after = 0;
    ::GetConsoleMode(output, &after);
    std::wstring shown(8, L' ');
    WORD colours[8] = {};
    DWORD n = 0;
    ::ReadConsoleOutputCharacterW(output, shown.data(), 8, COORD{0, 0}, &n);
    ::ReadConsoleOutputAttribute(output, colours, 8, COORD{0, 0}, &n);
    std::ofstream(std::filesystem::path(os::Widen(*report)), std::ios::binary)
        << "written:" << (written ? "yes" : "no") << " mode kept:" << (after == mode ? "yes" : "no")
        << " shown:[" << os::Narrow(shown) << "] red:"
        << ((colours[0] & 0x0f) == (FOREGROUND_RED | FOREGROUND_INTENSITY) ? "yes" : "no")
        << " reset:" << (colours[5] == colours[7] && colours[5] != colours[0] ? "yes" : "no");
    ::ExitProcess(0);
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(input), _O_RDONLY);
  const bool terminal = IsTerminal(fd);
  Result<std::string> line =
      os::GetEnvOrEmpty(kReadMode) == "line" ? ReadAsLine(fd) : ReadHiddenLine(fd);
  std::wstring screen(80 * 25, L' ');
  DWORD read = 0;
  ::ReadConsoleOutputCharacterW(output, screen.data(), static_cast<DWORD>(screen.size()),
                                COORD{0, 0}, &read);
  screen.resize(read);
  std::ofstream(std::filesystem::path(os::Widen(*report)), std::ios::binary)
      << "terminal:" << (terminal ? "yes" : "no")
      << (line ? " ok:[" + *line + "]" : " error:" + line.error().message)
      << " echo:" << (Echoes(input) ? "on" : "off") << " screen:[" << os::Narrow(screen) << "]";
  ::ExitProcess(0);
}();

// A copy of this test binary that reads in `mode` on a pseudo-console of its own, 80 columns
// wide. Failures of its making fail the test that makes it.
class ConsoleRun {
 public:
  explicit ConsoleRun(const char* mode) {
    EXPECT_TRUE(::CreatePipe(&input_read_, &input_write_, nullptr, 0));
    // Room for all that the console sends, which no one reads: the copy reads its own screen.
    EXPECT_TRUE(::CreatePipe(&output_read_, &output_write_, nullptr, 1 << 16));
    EXPECT_EQ(::CreatePseudoConsole(COORD{80, 25}, input_read_, output_write_, 0, &console_), S_OK);

    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    attributes_.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes_.data());
    EXPECT_TRUE(::InitializeProcThreadAttributeList(list, 1, 0, &size));
    EXPECT_TRUE(::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console_,
                                            sizeof console_, nullptr, nullptr));
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.lpAttributeList = list;
    wchar_t self[MAX_PATH];
    EXPECT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring command = L"\"" + std::wstring(self) + L"\"";
    report_ = std::filesystem::temp_directory_path() /
              ("velmora-read-" + std::to_string(::GetCurrentProcessId()));
    const support::ScopedEnv env{{kChild, os::Narrow(report_.wstring())}, {kReadMode, mode}};
    started_ = ::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE,
                                EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                &startup.StartupInfo, &child_);
    EXPECT_TRUE(started_);
  }

  ~ConsoleRun() {
    if (started_) {
      ::TerminateProcess(child_.hProcess, 99);
      ::CloseHandle(child_.hProcess);
      ::CloseHandle(child_.hThread);
    }
    if (console_ != nullptr) ::ClosePseudoConsole(console_);
    for (HANDLE h : {input_read_, input_write_, output_read_, output_write_}) {
      if (h != nullptr) ::CloseHandle(h);
    }
    std::filesystem::remove(report_);
  }
  ConsoleRun(const ConsoleRun&) = delete;
  ConsoleRun& operator=(const ConsoleRun&) = delete;

  void Type(std::string_view keys) {
    DWORD written = 0;
    EXPECT_TRUE(
        ::WriteFile(input_write_, keys.data(), static_cast<DWORD>(keys.size()), &written, nullptr));
    EXPECT_EQ(written, keys.size());
  }

  // The copy's exit code, once it has ended; bounded, so that a reader that never gets its line
  // fails the test instead of hanging it.
  DWORD ExitCode() {
    if (!started_) return 99;
    EXPECT_EQ(::WaitForSingleObject(child_.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeProcess(child_.hProcess, &code);
    return code;
  }

  // What the copy wrote about its read, less its screen.
  std::string Report() const { return Written().substr(0, Written().find(" screen:")); }
  // What the copy's screen showed, as it wrote it.
  std::string Screen() const {
    const std::string written = Written();
    const std::size_t at = written.find(" screen:[");
    return at == std::string::npos ? "(none)" : written.substr(at);
  }

  DWORD Id() const { return child_.dwProcessId; }

 private:
  std::string Written() const {
    std::ifstream in(report_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  HANDLE input_read_ = nullptr, input_write_ = nullptr;
  HANDLE output_read_ = nullptr, output_write_ = nullptr;
  HPCON console_ = nullptr;
  std::string attributes_;
  bool started_ = false;
  PROCESS_INFORMATION child_{};
  std::filesystem::path report_;
};

TEST(HiddenInput, ReadsALineWithoutEchoAndRestoresTheConsole) {
  ConsoleRun run("hidden");
  run.Type("s3cr\xC3\xA9t \r");
  EXPECT_EQ(run.ExitCode(), 0u);
  // The answer comes whole and untrimmed, and nothing of it is on the screen.
  EXPECT_EQ(run.Report(), "terminal:yes ok:[s3cr\xC3\xA9t ] echo:on");
  EXPECT_EQ(run.Screen().find("s3cr"), std::string::npos) << run.Screen();
}

// A console is read as UTF-8 whatever its code page, a line at a time with its line end as on
// other systems; a line that starts with Ctrl-Z is the end of input, as Windows' programs take it.
TEST(ConsoleInput, IsReadAsUtf8WithALineFeedAndCtrlZEndsTheInput) {
  struct Case {
    const char* typed;
    const char* want;
  };
  const Case cases[] = {
      {"Zo\xC3\xAB \xE6\x97\xA5\r", "terminal:yes ok:[Zo\xC3\xAB \xE6\x97\xA5\n] echo:on"},
      {"\x1a\r", "terminal:yes error:EOF echo:on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ConsoleRun run("line");
    run.Type(c.typed);
    EXPECT_EQ(run.ExitCode(), 0u);
    EXPECT_EQ(run.Report(), c.want);
  }
}

// On a real console the colour sequence is shown as the console's colour and not as text, UTF-8
// text is shown as its letters, and the console's mode is as it was.
TEST(ConsoleOutput, ShowsTheColourAndTheLettersAndKeepsTheMode) {
  ConsoleRun run("colour");
  EXPECT_EQ(run.ExitCode(), 0u);
  EXPECT_EQ(run.Report(), "written:yes mode kept:yes shown:[F\xC3\x84IL ok ] red:yes reset:yes");
}

// Ctrl-C comes only once the echo is off, which the reader switches only after its handler is
// in place; the test watches the console's mode from the console itself.
TEST(HiddenInput, InterruptRestoresTheConsoleAndExitsWithTwo) {
  ConsoleRun run("hidden");
  // Off its own console, onto the child's once the child has it.
  ::FreeConsole();
  const ULONGLONG deadline = ::GetTickCount64() + 60000;
  bool attached = false;
  while (!attached && ::GetTickCount64() < deadline) {
    attached = ::AttachConsole(run.Id());
    if (!attached) ::Sleep(1);
  }
  ASSERT_TRUE(attached) << ::GetLastError();
  // The interrupt is the child's: this process, on the same console now, lets it pass.
  ASSERT_TRUE(::SetConsoleCtrlHandler(nullptr, TRUE));
  const HANDLE input = OpenConsole(L"CONIN$");
  ASSERT_NE(input, INVALID_HANDLE_VALUE);
  while (Echoes(input) && ::GetTickCount64() < deadline) ::Sleep(1);
  ASSERT_FALSE(Echoes(input)) << "the reader never switched the echo off";
  // Windows' own delivery of Ctrl-C to the console's processes: Wine's pseudo-console does not
  // turn a typed Ctrl-C into one.
  ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
  EXPECT_EQ(run.ExitCode(), 2u);
  EXPECT_TRUE(Echoes(input));
  ::CloseHandle(input);
  ::FreeConsole();
  ::SetConsoleCtrlHandler(nullptr, FALSE);
}

}  // namespace
}  // namespace platform::terminal
