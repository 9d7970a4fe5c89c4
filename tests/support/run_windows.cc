// clang-format off
#include <windows.h>
#include <psapi.h>  // after windows.h, which it needs
// clang-format on
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

#include "platform/os/environment.h"
#include "platform/os/wide.h"
#include "support/run.h"

namespace support {
namespace {

using platform::os::Widen;

void Check(bool ok, const char* what) {
  if (!ok) {
    throw std::runtime_error(std::string(what) + " failed with error " +
                             std::to_string(GetLastError()));
  }
}

// A handle closed at the end of its scope, or earlier by Close.
class Owned {
 public:
  Owned() = default;
  ~Owned() { Close(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  HANDLE* out() { return &handle_; }
  HANDLE get() const { return handle_; }
  void Close() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// `word` written so that the C runtime's reading of a command line gives it back whole.
std::wstring Quoted(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) return word;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// The block of `env`, with the system folder's variable that Windows' own DLLs need added where
// the test names none, as every Windows process has it.
std::wstring EnvironmentBlock(std::map<std::string, std::string> env) {
  if (!env.contains("SystemRoot")) {
    if (const auto root = platform::os::GetEnv("SystemRoot")) env["SystemRoot"] = *root;
  }
  std::wstring block;
  for (const auto& [name, value] : env) block += Widen(name + "=" + value) + L'\0';
  return block + L'\0';
}

// The child's ends of its pipes are inheritable only while this is held, so that a child that
// another thread starts meanwhile holds none of them open: this run's child would wait on it for
// the end of its input, and this process for the end of its output.
std::mutex& StartingChild() {
  static std::mutex starting;
  return starting;
}

void Inheritable(HANDLE handle) { SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 1); }

// Reads `from` to its end into `sink`.
void Drain(HANDLE from, std::string& sink) {
  char buffer[65536];
  DWORD got = 0;
  while (::ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0)
    sink.append(buffer, got);
}

}  // namespace

RunResult Run(const RunOptions& options, const std::string& binary) {
  // Long enough for any run on a loaded machine; only a hung child meets it.
  constexpr auto kLimit = std::chrono::minutes(3);
  std::vector<std::string> words = binary.empty() ? PluginCommand() : std::vector{binary};
  words.insert(words.end(), options.args.begin(), options.args.end());
  std::wstring command_line;
  for (const std::string& word : words) {
    command_line += (command_line.empty() ? L"" : L" ") + Quoted(Widen(word));
  }
  std::wstring environment = EnvironmentBlock(options.env);

  Owned in_read, in_write, out_read, out_write, err_read, err_write;
  Check(CreatePipe(in_read.out(), in_write.out(), nullptr, 0) &&
            CreatePipe(out_read.out(), out_write.out(), nullptr, 0) &&
            CreatePipe(err_read.out(), err_write.out(), nullptr, 0),
        "CreatePipe");
  // With nobody reading, the child's writes fail.
  if (options.stdout_closed) out_read.Close();

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read.get();
  startup.hStdOutput = out_write.get();
  startup.hStdError = err_write.get();
  PROCESS_INFORMATION process{};
  {
    std::lock_guard lock(StartingChild());
    for (HANDLE child_end : {in_read.get(), out_write.get(), err_write.get()}) {
      Inheritable(child_end);
    }
    const BOOL started =
        CreateProcessW(Widen(words.front()).c_str(), command_line.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(), nullptr,
                       &startup, &process);
    in_read.Close();
    out_write.Close();
    err_write.Close();
    Check(started, ("starting " + words.front()).c_str());
  }
  Owned process_handle, thread_handle;
  *process_handle.out() = process.hProcess;
  *thread_handle.out() = process.hThread;

  RunResult result;
  std::thread out_reader, err_reader([&] { Drain(err_read.get(), result.err); });
  if (out_read.get() != nullptr)
    out_reader = std::thread([&] { Drain(out_read.get(), result.out); });
  std::thread writer([&] {
    std::size_t written = 0;
    while (written < options.input.size()) {
      DWORD n = 0;
      const DWORD size =
          static_cast<DWORD>(std::min<std::size_t>(options.input.size() - written, 1 << 20));
      if (!::WriteFile(in_write.get(), options.input.data() + written, size, &n, nullptr)) break;
      written += n;
    }
    in_write.Close();
  });

  const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(kLimit).count();
  if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(limit)) != WAIT_OBJECT_0) {
    ADD_FAILURE() << words.front() << " did not end within " << kLimit.count()
                  << " minutes; killed";
    TerminateProcess(process.hProcess, 137);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  writer.join();
  err_reader.join();
  if (out_reader.joinable()) out_reader.join();

  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  result.exit_code = static_cast<int>(code);
  PROCESS_MEMORY_COUNTERS memory{};
  if (K32GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory)) {
    result.peak_kib = static_cast<long>(memory.PeakWorkingSetSize / 1024);
  }
  return result;
}

TempDir::TempDir() {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int tries = 0; path_.empty(); ++tries) {
    if (tries == 100) throw std::runtime_error("no fresh folder under " + base.string());
    const std::filesystem::path candidate =
        base / ("velmora-test-" + std::to_string(random() % 1000000000u));
    if (std::filesystem::create_directory(candidate)) path_ = candidate;
  }
}

// Windows keeps no permission bits: what the library makes of a file's attributes.
unsigned Mode(const std::filesystem::path& path) {
  return static_cast<unsigned>(std::filesystem::status(path).permissions()) & 07777;
}

}  // namespace support
