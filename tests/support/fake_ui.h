// Buffers in place of the terminal's streams, and a UI over them with scripted answers.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/stream.h"
#include "sdk/cirrane/terminal/color.h"
#include "sdk/cirrane/terminal/ui.h"
#include "support/scoped_env.h"

namespace support {

// Keeps every write; `writes()` counts them, so tests can check that a message went out whole.
class BufferWriter : public platform::terminal::Writer {
 public:
  platform::Result<void> Write(std::string_view bytes) override;
  const std::string& str() const { return data_; }
  std::size_t writes() const { return writes_; }
  void Clear();

 private:
  std::string data_;
  std::size_t writes_ = 0;
};

// Gives out `input` and then the end of input; never a console.
class StringReader : public platform::terminal::Reader {
 public:
  explicit StringReader(std::string input) : input_(std::move(input)) {}
  platform::Result<std::size_t> Read(char* buffer, std::size_t size) override;

 private:
  std::string input_;
  std::size_t next_ = 0;
};

// The real terminal UI on buffers: what a handler writes can be compared byte for byte, and its
// prompts read the scripted `input`.
class FakeUi {
 public:
  // Defined here so that only tests that use a FakeUi need the SDK library.
  explicit FakeUi(std::string input = "")
      : in_(std::move(input)), ui_(sdk::cirrane::terminal::NewUI(in_, out_, err_)) {}

  sdk::cirrane::terminal::UI& ui() { return *ui_; }
  const std::string& out() const { return out_.str(); }
  const std::string& err() const { return err_.str(); }
  BufferWriter& out_writer() { return out_; }
  BufferWriter& err_writer() { return err_; }

 private:
  StringReader in_;
  BufferWriter out_;
  BufferWriter err_;
  std::unique_ptr<sdk::cirrane::terminal::UI> ui_;
};

// Sets NIMBREL_COLOR and CIRRANE_COLOR (nullptr: unset) and takes the colour decision anew;
// restores both variables and the decision when it goes.
class ColorEnv {
 public:
  explicit ColorEnv(const char* nimbrel, const char* cirrane = nullptr) {
    const auto value = [](const char* v) {
      return v ? std::optional<std::string>(v) : std::nullopt;
    };
    env_.emplace(std::map<std::string, std::optional<std::string>>{
        {"NIMBREL_COLOR", value(nimbrel)}, {"CIRRANE_COLOR", value(cirrane)}});
    sdk::cirrane::terminal::InitColorSupport();
  }
  ~ColorEnv() {
    env_.reset();  // the decision is taken again only once the variables are back
    sdk::cirrane::terminal::InitColorSupport();
  }
  ColorEnv(const ColorEnv&) = delete;
  ColorEnv& operator=(const ColorEnv&) = delete;

 private:
  std::optional<ScopedEnv> env_;
};

}  // namespace support
