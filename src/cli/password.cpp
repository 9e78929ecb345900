/*
 * Reads the password in a fixed order: the PLIMO_PASSWORD environment variable, else the first
 * line of standard input when asked for it, else a prompt on the controlling terminal with echo
 * turned off. PromptUntilAnswered repeats that prompt when the answer is empty, and DropLineEnd
 * strips CR and LF from every answer that is read.
 */
#include "cli/password.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "cli/password_prompt.hpp"

namespace plimo::cli {
namespace {

// Nothing when there is no terminal or it has closed; an empty line is an answer.
std::optional<std::string> PromptWithoutEcho() {
  // The terminal is opened directly, so the prompt still works when standard input is a pipe; with
  // no controlling terminal the asking ends.
  const int terminal = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (terminal < 0) return std::nullopt;
  termios saved{};
  // When tcgetattr fails the line is still read, only with echo on.
  const bool canHideEcho = ::tcgetattr(terminal, &saved) == 0;
  if (canHideEcho) {
    termios hidden = saved;
    hidden.c_lflag &= static_cast<tcflag_t>(~ECHO);
    ::tcsetattr(terminal, TCSAFLUSH, &hidden);
  }
  const char prompt[] = "비밀번호: ";
  [[maybe_unused]] ssize_t written = ::write(terminal, prompt, sizeof prompt - 1);
  std::string line;
  char byte = 0;
  bool answered = false;
  // One byte at a time, so nothing after the newline is consumed; end of file or an error ends the
  // loop.
  while (::read(terminal, &byte, 1) == 1) {
    answered = true;
    if (byte == '\n') break;
    line += byte;
  }
  if (canHideEcho) ::tcsetattr(terminal, TCSAFLUSH, &saved);
  // The Return key was not echoed, so the cursor is moved to the next line here.
  written = ::write(terminal, "\n", 1);
  ::close(terminal);
  if (!answered) return std::nullopt;
  DropLineEnd(line);
  return line;
}

}  // namespace

std::string ReadPassword(PasswordSource source) {
  // The variable wins even with --password-stdin; when it is set but empty, the password is empty.
  if (const char* fromEnvironment = std::getenv("PLIMO_PASSWORD")) return fromEnvironment;
  if (source == PasswordSource::StandardInput) {
    std::string line;
    std::getline(std::cin, line);
    DropLineEnd(line);
    return line;
  }
  return PromptUntilAnswered(PromptWithoutEcho);
}

}  // namespace plimo::cli
