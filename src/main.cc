#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/os/process.h"
#include "plugin/i18n/i18n.h"
#include "plugin/plugin.h"
#include "sdk/cirrane/terminal/color.h"
#include "sdk/plugin/plugin.h"

int main(int argc, char** argv) {
  // Before anything opens a file: a started-closed standard stream would hand its number to it.
  platform::os::EnsureStandardDescriptors();
  // A reader that has gone away makes a write fail, which is ignored; it must not end the run by a
  // signal, so that the exit code stays the run's own.
#ifdef SIGPIPE  // Windows has no such signal: the write fails
  std::signal(SIGPIPE, SIG_IGN);
#endif
  try {
    // Colours are decided once, at start, whatever the run changes later.
    sdk::cirrane::terminal::InitColorSupport();
    // Before anything is translated: the catalogue is built from the translated texts.
    plugin::i18n::InitAtStart();
    plugin::TolvaCliPlugin tolva;
    std::vector<std::string> arguments = platform::os::Arguments(argc, argv);
    std::vector<char*> words;
    for (std::string& argument : arguments) words.push_back(argument.data());
    words.push_back(nullptr);
    return sdk::plugin::Start(tolva, static_cast<int>(arguments.size()), words.data());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
