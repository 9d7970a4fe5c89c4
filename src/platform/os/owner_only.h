// What the program makes on Windows is the user's alone, as a mode of 0600 or 0700 makes it on
// POSIX systems: a protected access list that names the user. Windows only.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>

namespace platform::os {

// Whether `sid` is the user or the owner of what the user makes (the Administrators for a run
// with raised rights).
bool IsUsers(PSID sid);

// Attributes that make what is created with them open to the user alone: `form` is the access
// list in the system's notation, with %s for the user.
class OwnerOnly {
 public:
  explicit OwnerOnly(std::wstring_view form);
  // nullptr, which leaves what the folder passes on, where the user cannot be told.
  SECURITY_ATTRIBUTES* get() { return descriptor_ ? &attributes_ : nullptr; }

 private:
  struct Free {
    void operator()(void* p) const { ::LocalFree(p); }
  };
  std::unique_ptr<void, Free> descriptor_;
  SECURITY_ATTRIBUTES attributes_{};
};

// A file (protected from what its folder grants), a folder (and what it holds), a lock.
inline constexpr std::wstring_view kPrivateFile = L"D:P(A;;FA;;;%s)";
inline constexpr std::wstring_view kPrivateFolder = L"D:P(A;OICI;FA;;;%s)";
inline constexpr std::wstring_view kPrivateObject = L"D:P(A;;GA;;;%s)";

}  // namespace platform::os
