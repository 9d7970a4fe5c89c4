// Scoped changes of what the program keeps for the whole process: the trace printer and the
// clock. Each puts back, when its scope ends, the state the process starts with, so that a test
// hands none of its own to the next, in whatever order a whole binary runs them. (The plug-in's
// texts: ScopedLocale; colours: ColorEnv; environment variables: ScopedEnv.)
#pragma once

#include <memory>
#include <utility>

#include "platform/terminal/stream.h"
#include "platform/text/relative_time.h"
#include "sdk/cirrane/trace/trace.h"

namespace support {

// Traces through `logger` while it lives; nothing is traced afterwards, and a file logger has
// closed its file.
class ScopedTraceLogger {
 public:
  explicit ScopedTraceLogger(std::unique_ptr<sdk::cirrane::trace::Printer> logger) {
    sdk::cirrane::trace::SetTraceLogger(std::move(logger));
  }
  // Traces into `destination`, which outlives this.
  explicit ScopedTraceLogger(platform::terminal::Writer& destination)
      : ScopedTraceLogger(std::make_unique<sdk::cirrane::trace::LoggerImpl>(destination)) {}
  ~ScopedTraceLogger() { sdk::cirrane::trace::SetTraceLogger(nullptr); }
  ScopedTraceLogger(const ScopedTraceLogger&) = delete;
  ScopedTraceLogger& operator=(const ScopedTraceLogger&) = delete;
};

// The present moment is `now` while it lives; the system clock's afterwards.
class FixedClock {
 public:
  explicit FixedClock(platform::text::Instant now) {
    platform::text::SetClock([now] { return now; });
  }
  ~FixedClock() { platform::text::SetClock({}); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
};

}  // namespace support
