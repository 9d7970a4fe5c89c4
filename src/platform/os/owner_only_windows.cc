/*
 * Reads the identifiers of the user and of the owner from the process's token once, at the first
 * need, and keeps them until the process ends. IsUsers compares a given identifier with both;
 * OwnerOnly puts the user's into an access list. Where the token cannot be read they stay empty,
 * so that IsUsers matches nothing and OwnerOnly gives no attributes.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <string>
#include <vector>

#include "platform/os/owner_only.h"

namespace platform::os {
namespace {

// The user's own security identifiers: who they are, and whom what they make belongs to (the
// Administrators for a run with raised rights).
struct User {
  // Each holds a whole TOKEN_USER or TOKEN_OWNER, whose identifier pointer leads into the same
  // buffer: a copied vector would still point into the first one's memory.
  std::vector<char> user, owner;
  std::wstring text;  // the user's, as a security descriptor names it
};

std::vector<char> TokenPart(HANDLE token, TOKEN_INFORMATION_CLASS part) {
  // The first call has no buffer and fails; it is made for the size alone.
  DWORD size = 0;
  ::GetTokenInformation(token, part, nullptr, 0, &size);
  std::vector<char> buffer(size);
  if (size == 0 || !::GetTokenInformation(token, part, buffer.data(), size, &size)) return {};
  return buffer;
}

const User& CurrentUser() {
  static const User user = [] {
    User found;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return found;
    found.user = TokenPart(token, TokenUser);
    found.owner = TokenPart(token, TokenOwner);
    ::CloseHandle(token);
    LPWSTR text = nullptr;
    if (!found.user.empty() &&
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(found.user.data())->User.Sid,
                                 &text)) {
      found.text = text;
      ::LocalFree(text);
    }
    return found;
  }();
  return user;
}

}  // namespace

bool IsUsers(PSID sid) {
  const User& me = CurrentUser();
  return sid != nullptr &&
         ((!me.user.empty() &&
           ::EqualSid(sid, reinterpret_cast<const TOKEN_USER*>(me.user.data())->User.Sid)) ||
          (!me.owner.empty() &&
           ::EqualSid(sid, reinterpret_cast<const TOKEN_OWNER*>(me.owner.data())->Owner)));
}

OwnerOnly::OwnerOnly(std::wstring_view form) {
  const std::wstring& me = CurrentUser().text;
  if (me.empty()) return;
  std::wstring descriptor(form);
  // `form` must contain %s: replace throws when find gives npos.
  descriptor.replace(descriptor.find(L"%s"), 2, me);
  PSECURITY_DESCRIPTOR made = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor.c_str(), SDDL_REVISION_1,
                                                              &made, nullptr)) {
    return;
  }
  // Owned from here on; attributes_ merely points to it.
  descriptor_.reset(made);
  attributes_.nLength = sizeof attributes_;
  attributes_.lpSecurityDescriptor = made;
}

}  // namespace platform::os
