#include "support/gzip.h"

#include <array>
#include <cstdint>

namespace support {
namespace {

// Deflate's bits, least significant first within each byte.
class Bits {
 public:
  // `count` bits of `value`, its lowest first: header fields and extra bits.
  void Put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  // A Huffman code, written from its most significant bit.
  void Code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  std::string Done() {
    if (used_ > 0) out_.push_back(static_cast<char>(byte_));
    return std::move(out_);
  }

 private:
  void Bit(std::uint32_t bit) {
    byte_ |= bit << used_;
    if (++used_ == 8) {
      out_.push_back(static_cast<char>(byte_));
      byte_ = 0;
      used_ = 0;
    }
  }
  std::string out_;
  std::uint32_t byte_ = 0;
  int used_ = 0;
};

std::uint32_t Crc32OfRepeats(unsigned char byte, std::uint64_t count) {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint64_t i = 0; i < count; ++i) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void PutLittleEndian(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// One dynamic block whose codes know three symbols: the blank (2 bits), the end of the block (2
// bits) and a copy of 258 bytes (symbol 285, 1 bit), whose one distance, 1, takes 1 bit more.
std::string GzipOfBlanks(std::size_t runs) {
  constexpr unsigned char kBlank = ' ';
  Bits bits;
  bits.Put(1, 1);          // the last block
  bits.Put(2, 2);          // with codes of its own
  bits.Put(286 - 257, 5);  // literal and length codes 0 to 285
  bits.Put(1 - 1, 5);      // one distance code
  bits.Put(18 - 4, 4);     // code length codes, in their order, up to that of 1
  // Lengths of the code length codes 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1: 18 (a run of
  // 11 to 138 zeros) takes 1 bit, the lengths 1 and 2 take 2 bits each.
  constexpr int kLengthCodes[18] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2};
  for (const int length : kLengthCodes) bits.Put(length, 3);
  // Their codes: 18 is 0, 1 is 10, 2 is 11. Each run below is 11 or more.
  const auto zeros = [&](int count) {
    while (count > 0) {
      const int run = count > 138 ? 138 : count;
      bits.Code(0, 1);
      bits.Put(run - 11, 7);
      count -= run;
    }
  };
  const auto length = [&](int value) { bits.Code(value == 1 ? 0b10 : 0b11, 2); };
  // Literal and length lengths: the blank 2, the end of the block 2, the copy of 258 bytes 1;
  // then that of the one distance code, 1.
  zeros(kBlank);
  length(2);
  zeros(255 - kBlank);
  length(2);
  zeros(284 - 256);
  length(1);
  length(1);
  // Canonical codes: 285 is 0; the blank is 10 and the end of the block 11.
  bits.Code(0b10, 2);
  for (std::size_t i = 0; i < runs; ++i) bits.Code(0b00, 2);  // 258 bytes, 1 back
  bits.Code(0b11, 2);

  std::string out = {'\x1f', '\x8b', 8, 0, 0, 0, 0, 0, 0, '\xff'};  // gzip, no name, no time
  out += bits.Done();
  const std::uint64_t size = 1 + std::uint64_t{258} * runs;
  PutLittleEndian(out, Crc32OfRepeats(kBlank, size));
  PutLittleEndian(out, static_cast<std::uint32_t>(size));
  return out;
}

}  // namespace support
