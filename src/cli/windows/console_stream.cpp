/*
 * Replaces the buffers of std::cout and std::cerr, each only when its handle is a console, with
 * one that gathers the program's UTF-8 bytes and on every flush turns the whole characters into
 * UTF-16 for WriteConsoleW. A character split across two insertions waits in the buffer for its
 * remaining bytes. Virtual terminal processing is switched on for the same handles.
 */
#include "cli/windows/console_stream.hpp"

#include <windows.h>

#include <iostream>
#include <streambuf>
#include <string>

#include "platform/windows/wide_text.hpp"

namespace plimo::cli {
namespace {

class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}

 protected:
  int_type overflow(int_type byte) override {
    if (byte != traits_type::eof()) pending_ += static_cast<char>(byte);
    return traits_type::not_eof(byte);
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    pending_.append(bytes, static_cast<size_t>(count));
    return count;
  }
  int sync() override {
    // Only whole characters are converted; the bytes are erased before the check, so ones that
    // fail to convert are not kept for the next flush.
    const size_t whole = WholeCharacters();
    const std::optional<std::wstring> wide = WideFromUtf8(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    if (!wide) return 0;
    DWORD written = 0;
    ::WriteConsoleW(console_, wide->data(), static_cast<DWORD>(wide->size()), &written, nullptr);
    return 0;
  }

 private:
  // The bytes up to the last character that has all its bytes: a flush may fall inside one.
  size_t WholeCharacters() const {
    size_t end = pending_.size();
    size_t back = 0;
    while (back < 3 && back < end && (static_cast<unsigned char>(pending_[end - 1 - back]) & 0xC0) == 0x80)
      ++back;
    if (back < end) {
      const auto lead = static_cast<unsigned char>(pending_[end - 1 - back]);
      // Example: pending ends with E3 80, two bytes of a three-byte character: back is 1, length 3
      // exceeds 2, so end moves back 2 and those bytes wait.
      const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      if (length > back + 1) end -= back + 1;
    }
    return end;
  }

  HANDLE console_;
  std::string pending_;
};

// Sends stream through the console's UTF-16 output when the buffer's handle is a console.
void WriteAsUtf16OnConsole(std::ostream& stream, ConsoleBuffer& buffer, HANDLE console) {
  DWORD mode = 0;
  if (!::GetConsoleMode(console, &mode)) return;
  ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  stream.rdbuf(&buffer);
  // unitbuf flushes after every insertion, which calls sync and shows the text at once.
  stream.setf(std::ios::unitbuf);
}

}  // namespace

void WriteOutputAndErrorAsUtf16OnConsole() {
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  // They serve the streams to the process's end.
  static ConsoleBuffer outputBuffer(output);
  static ConsoleBuffer errorBuffer(error);
  WriteAsUtf16OnConsole(std::cout, outputBuffer, output);
  WriteAsUtf16OnConsole(std::cerr, errorBuffer, error);
}

}  // namespace plimo::cli
