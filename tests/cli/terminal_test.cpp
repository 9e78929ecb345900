// plimo-backup on a terminal, read from a pseudo-terminal as a person would see it: what stays on
// the screen at the end, the help text, and the title given back after Ctrl-C.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "sim/simulator.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

using namespace std::chrono_literals;

// The program with its standard input, output and error on one pseudo-terminal.
class TerminalChild {
 public:
  TerminalChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    winsize size{.ws_row = 40, .ws_col = 200, .ws_xpixel = 0, .ws_ypixel = 0};
    pid_ = ::forkpty(&terminal_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      std::vector<char*> argv{const_cast<char*>(PLIMO_BACKUP_PROGRAM)};
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      for (const std::string& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
      ::execv(PLIMO_BACKUP_PROGRAM, argv.data());
      ::_exit(127);
    }
  }
  ~TerminalChild() {
    if (status_ < 0 && pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
  }

  bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= until || !ReadSome(100ms)) {
        if (std::chrono::steady_clock::now() >= until) return false;
      }
    }
    return true;
  }
  void Type(const std::string& keys) {
    [[maybe_unused]] ssize_t written = ::write(terminal_, keys.data(), keys.size());
  }
  void Signal(int signal) { ::kill(pid_, signal); }

  // Reads until the program has ended and returns its exit status; -1 when time is up.
  int Wait(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      ReadSome(20ms);
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        while (ReadSome(50ms)) {
        }
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
      }
    }
    return -1;
  }

  const std::string& output() const { return output_; }

 private:
  bool ReadSome(std::chrono::milliseconds timeout) {
    pollfd ready{terminal_, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t count = ::read(terminal_, buffer, sizeof buffer);
    if (count <= 0) return false;
    output_.append(buffer, static_cast<size_t>(count));
    return true;
  }

  pid_t pid_ = -1;
  int terminal_ = -1;
  int status_ = -1;
  std::string output_;
};

// The lines a terminal shows after the output: a carriage return goes back to the line's start,
// "erase to the end of the line" cuts it there, other escapes change nothing on the screen.
std::vector<std::string> ScreenLines(const std::string& output) {
  std::vector<std::string> lines{""};
  size_t column = 0;
  for (size_t i = 0; i < output.size(); ++i) {
    const char byte = output[i];
    if (byte == '\033' && i + 1 < output.size() && output[i + 1] == ']') {
      i = output.find('\007', i);
      if (i == std::string::npos) break;
    } else if (byte == '\033' && i + 1 < output.size() && output[i + 1] == '[') {
      size_t end = i + 2;
      while (end < output.size() && !std::isalpha(static_cast<unsigned char>(output[end]))) ++end;
      if (end < output.size() && output[end] == 'K')
        lines.back().resize(std::min(column, lines.back().size()));
      i = end;
    } else if (byte == '\r') {
      column = 0;
    } else if (byte == '\n') {
      lines.emplace_back();
      column = 0;
    } else {
      std::string& line = lines.back();
      if (column < line.size())
        line[column] = byte;
      else
        line += byte;
      ++column;
    }
  }
  return lines;
}

class OnATerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.AddBlog({"blogger",
                 "secret",
                 "",
                 sim::BlogKind::Normal,
                 {.listPages = 3, .postsPerPage = 2, .imagesPerPost = 2, .attachmentsPerPost = 0}});
    proxy = sim.Start();
  }
  void TearDown() override { sim.Stop(); }

  std::unique_ptr<TerminalChild> Start(std::vector<std::string> arguments) {
    return std::make_unique<TerminalChild>(
        arguments, std::vector<std::string>{"http_proxy=" + proxy,
                                            "no_proxy=", "NO_PROXY=", "PLIMO_PASSWORD=secret", "TERM=xterm"});
  }
  std::vector<std::string> Backup() const { return {"--id", "blogger", "--out", folder.native().string()}; }
  std::string Archive() const { return (folder.native() / "블로그백업").string(); }

  sim::Simulator sim;
  std::string proxy;
  test::TempFolder folder;
};

TEST_F(OnATerminal, TheArchivesPlaceStaysOnScreenAboveTheClosingQuestion) {
  auto child = Start(Backup());
  ASSERT_TRUE(child->WaitForOutput("[y/N] ", 60s)) << child->output();
  child->Type("n\n");
  ASSERT_EQ(child->Wait(10s), 0) << child->output();

  std::vector<std::string> lines = ScreenLines(child->output());
  const auto question = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("백업이 완료되었습니다. 백업된 내용을 보시겠습니까? [y/N] ", 0) == 0;
  });
  ASSERT_NE(question, lines.end()) << child->output();
  ASSERT_NE(question, lines.begin());
  EXPECT_EQ(*(question - 1), "백업완료 (" + Archive() + ")") << child->output();
}

TEST_F(OnATerminal, CtrlCSaysWhereTheArchiveIsAndGivesTheTitleBack) {
  auto child = Start(Backup());
  ASSERT_TRUE(child->WaitForOutput("% 완료", 60s)) << child->output();
  child->Type("\003");
  ASSERT_EQ(child->Wait(10s), 130) << child->output();

  const std::string& output = child->output();
  const std::string saveTitle = "\033[22;0t";
  const std::string restoreTitle = "\033[23;0t";
  const size_t saved = output.find(saveTitle);
  const size_t lastTitle = output.rfind("\033]0;");
  ASSERT_NE(saved, std::string::npos) << "the title is kept before it is changed";
  ASSERT_NE(lastTitle, std::string::npos);
  EXPECT_LT(saved, output.find("\033]0;"));
  EXPECT_NE(output.find(restoreTitle, lastTitle), std::string::npos) << "the title is given back at the end";
  EXPECT_EQ(output.find(restoreTitle), output.rfind(restoreTitle)) << "and only once";

  const std::vector<std::string> lines = ScreenLines(output);
  EXPECT_NE(
      std::find(lines.begin(), lines.end(),
                "중지: 백업은 " + Archive() +
                    "에 있습니다. 같은 폴더로 다시 백업하면 이미 받은 파일은 건너뛰고 이어서 받습니다."),
      lines.end())
      << output;
}

TEST_F(OnATerminal, HelpIsKoreanAndListsEveryExitStatus) {
  auto child = Start({"--help"});
  ASSERT_EQ(child->Wait(10s), 0) << child->output();
  for (const char* text :
       {"사용법: plimo-backup [옵션]", "--out", "없으면 상위 폴더까지 만들고", "0 백업을 끝까지 마침",
        "5 목록 페이지를 계속 받지 못함", "6 끝까지 마쳤으나 받지 못한 파일이 있음",
        "7 Plimo 서비스에 접속할 수 없음", "130 중지됨", "PLIMO_PASSWORD"})
    EXPECT_NE(child->output().find(text), std::string::npos) << text << "\n" << child->output();
  EXPECT_EQ(child->output().find("Usage"), std::string::npos) << child->output();
}

}  // namespace
}  // namespace plimo
