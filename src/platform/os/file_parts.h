// What the systems' sides of file.h share: the names of temporary files, the words of the limits
// and the order in which a file is written in place.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform::os::parts {

// How long a lock is waited for. Only our own writers hold it, for the time of one write; past
// this whoever holds it is stuck, and the read or write goes on without it.
inline constexpr auto kLockWait = std::chrono::seconds(2);

enum class Attempt { kDone, kBusy, kFailed };

// Makes `attempt` a few milliseconds apart while it is kBusy and `wait` has not run out; whether
// it was done.
bool RetryFor(std::chrono::milliseconds wait, const std::function<Attempt()>& attempt);

// The temporary files of `target` are ".NAME.tmp-" and six characters, in its folder.
std::string TemporaryPrefix(const std::string& target);
inline constexpr std::size_t kTemporarySuffix = 6;

Error TooLarge(const std::string& path, std::size_t max_size);
Error NotRegular(const std::string& path);
Error OutOfMemory(const std::string& path);

// Reads through `read` (a count, 0 at the end) to the end, refusing more than `max_size` bytes;
// `expected` is what the file measured.
Result<std::string> ReadToEnd(const std::string& path, std::size_t expected, std::size_t max_size,
                              const std::function<Result<std::size_t>(char*, std::size_t)>& read);

// Overwrites a file of `old_size` bytes with `content` through `write_at` (an offset and bytes),
// so that it never changes length under new content: a longer content is preceded by fillers
// after the old one, and a shorter one is followed by fillers up to the old length. The caller
// then cuts the file to the content's length. False where a write failed.
bool OverwriteKeepingLength(std::size_t old_size, std::string_view content, char filler,
                            const std::function<bool(std::size_t, std::string_view)>& write_at);

// WriteFileWhole's write into the file at the end of `path`'s links, where ReplaceFile, having
// given no error, could not replace it.
Result<void> WriteInPlace(const std::string& path, std::string_view content, char filler);

}  // namespace platform::os::parts
