/*
 * Gives the process one shared object per standard stream.
 */
#include "platform/terminal/stream.h"

#include <unistd.h>

namespace platform::terminal {

// Drops a close error; calling Close() first reports it and makes this a no-op.
FileWriter::~FileWriter() { (void)Close(); }

FdReader& StandardInput() {
  static FdReader in(STDIN_FILENO);
  return in;
}

FdWriter& StandardOutput() {
  static FdWriter out(STDOUT_FILENO);
  return out;
}

FdWriter& StandardError() {
  static FdWriter err(STDERR_FILENO);
  return err;
}

}  // namespace platform::terminal
