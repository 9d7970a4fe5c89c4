// The built program carries the usual hardening: stack canaries, checked buffer calls where the
// build optimises, and relocations resolved at start and then made read-only.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "e2e/windows_program.h"
#include "support/run.h"

namespace {

// Reads the program file as bytes and looks for the marks that hardening leaves, without running
// it. The test goes from the file header to the program headers and from there to the dynamic
// entries, copying each structure out with a bounded read that yields zeros when the structure
// would pass the end. Canaries and checked calls are found by searching the whole image for symbol
// names.
template <class T>
T At(const std::string& image, std::size_t offset) {
  T value{};
  if (offset + sizeof value <= image.size())
    std::memcpy(&value, image.data() + offset, sizeof value);
  return value;
}

// Whether a name of the form "__NAME_chk", a checked libc call, is among the strings of `image`.
bool ImportsCheckedCalls(const std::string& image) {
  // The explicit length 5 keeps the closing NUL in the pattern, so "__stack_chk_fail" does not
  // count as a checked call.
  constexpr std::string_view kEnd("_chk\0", 5);
  for (std::size_t at = image.find(kEnd); at != std::string::npos; at = image.find(kEnd, at + 1)) {
    // The name begins after the NUL before it; with none, npos + 1 wraps to 0, the start of the
    // image.
    const std::size_t start = image.rfind('\0', at) + 1;
    if (image.compare(start, 2, "__") == 0) return true;
  }
  return false;
}

TEST(Hardening, TheProgramHasCanariesCheckedCallsAndFullRelro) {
  if (e2e::WindowsProgram())
    GTEST_SKIP()
        << "an ELF program's marks; a Windows program's are its link's (dynamicbase, nxcompat)";
  const std::string image = support::ReadFile(support::PluginBinary());
  const auto header = At<Elf64_Ehdr>(image, 0);
  ASSERT_EQ(std::memcmp(header.e_ident, ELFMAG, SELFMAG), 0);
  if (header.e_ident[EI_CLASS] != ELFCLASS64) GTEST_SKIP() << "read for 64-bit programs only";
  bool relro = false;
  // Stays zeroed if there is no dynamic segment; the entry loop then never runs and `now` remains
  // false.
  Elf64_Phdr dynamic{};
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    const auto segment = At<Elf64_Phdr>(image, header.e_phoff + i * header.e_phentsize);
    if (segment.p_type == PT_GNU_RELRO) relro = true;
    if (segment.p_type == PT_DYNAMIC) dynamic = segment;
  }
  bool now = false;
  for (std::size_t at = dynamic.p_offset;
       at + sizeof(Elf64_Dyn) <= dynamic.p_offset + dynamic.p_filesz; at += sizeof(Elf64_Dyn)) {
    const auto entry = At<Elf64_Dyn>(image, at);
    // Immediate binding can be stated in three ways, and one is enough. Without it the loader must
    // keep part of the relocated table writable, even with a RELRO segment.
    now = now || entry.d_tag == DT_BIND_NOW ||
          (entry.d_tag == DT_FLAGS && (entry.d_un.d_val & DF_BIND_NOW)) ||
          (entry.d_tag == DT_FLAGS_1 && (entry.d_un.d_val & DF_1_NOW));
  }
  EXPECT_TRUE(relro) << "no read-only segment after relocation";
  EXPECT_TRUE(now) << "relocations are resolved lazily";
  EXPECT_NE(image.find(std::string_view("__stack_chk_fail\0", 17)), std::string::npos)
      << "no stack canaries";
  if (VELMORA_BINARY_FORTIFIED) {
    EXPECT_TRUE(ImportsCheckedCalls(image)) << "no checked buffer calls";
  }
}

}  // namespace
