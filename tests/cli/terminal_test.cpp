// plimo-backup on a terminal, read from a pseudo-terminal as a person would see it: what stays on
// the screen at the end, the live line, the password prompt, the help text, and the title given
// back after Ctrl-C.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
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
  // The 40-row window with a chosen width sets the terminal width the program sees. The
  // narrow-terminal test depends on this.
  TerminalChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                unsigned short columns = 200) {
    winsize size{.ws_row = 40, .ws_col = columns, .ws_xpixel = 0, .ws_ypixel = 0};
    pid_ = ::forkpty(&terminal_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      // PLIMO_BACKUP_PROGRAM is a path compiled into the test; execv does not search PATH.
      std::vector<char*> argv{const_cast<char*>(PLIMO_BACKUP_PROGRAM)};
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      // putenv runs in the child only, after fork. The child keeps the test's environment and adds
      // or overrides these variables.
      for (const std::string& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
      ::execv(PLIMO_BACKUP_PROGRAM, argv.data());
      ::_exit(127);
    }
  }
  // status_ stays -1 until Wait has seen the program end. Only an unreaped child is killed and
  // waited for, so the destructor never leaves a process behind.
  ~TerminalChild() {
    if (status_ < 0 && pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
  }

  // Reads in 100 ms slices until the text has appeared anywhere in the output so far. The answer
  // is false only when the timeout has passed, not when a single read comes back empty.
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
    // Writing to the master is typing: the terminal's line discipline handles the keys, so "\003"
    // becomes SIGINT for the program.
    [[maybe_unused]] ssize_t written = ::write(terminal_, keys.data(), keys.size());
  }
  void Signal(int signal) { ::kill(pid_, signal); }

  // Reads until the program has ended and returns its exit status; -1 when time is up.
  int Wait(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      // Reading between exit checks keeps the pseudo-terminal buffer from filling, which would
      // block a program that writes a lot.
      ReadSome(20ms);
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // After the exit, the code drains what remains until 50 ms pass without output, so the
        // final lines are not lost.
        while (ReadSome(50ms)) {
        }
        // A death by signal is reported as 128 plus the signal, as a shell does. A Ctrl-C
        // therefore gives 130.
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
    // A timeout or a poll error both count as nothing read.
    if (::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t count = ::read(terminal_, buffer, sizeof buffer);
    // After the program's side is closed, read returns 0 or fails, which ends the draining loop in
    // Wait.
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
    // An OSC sequence (ESC ]), such as a title change, is skipped through its BEL. If no BEL
    // follows, the rest of the output is dropped.
    if (byte == '\033' && i + 1 < output.size() && output[i + 1] == ']') {
      i = output.find('\007', i);
      if (i == std::string::npos) break;
    } else if (byte == '\033' && i + 1 < output.size() && output[i + 1] == '[') {
      // A CSI sequence (ESC [) runs to its first letter. Only K changes the screen: it cuts the
      // line at the cursor. Example: "abc\rX\033[K" leaves "X".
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
      // Text after a carriage return overwrites the line from the start instead of appending, as
      // on a screen.
      if (column < line.size())
        line[column] = byte;
      else
        line += byte;
      ++column;
    }
  }
  return lines;
}

// Every state of the live line as it was drawn: what stands between a carriage return and the
// "erase to the end of the line" that closes it.
std::vector<std::string> LiveLines(const std::string& output) {
  std::vector<std::string> lines;
  for (size_t start = output.find('\r'); start != std::string::npos; start = output.find('\r', start + 1)) {
    const size_t end = output.find("\033[K", start);
    // A span counts only if no other carriage return or newline comes before its erase. Example:
    // in "\rA\rB\033[K", only "B" is taken.
    if (end != std::string::npos && output.find_first_of("\r\n", start + 1) >= end)
      lines.push_back(output.substr(start + 1, end - start - 1));
  }
  return lines;
}

// Korean takes two columns of a terminal; what the tests show here takes one otherwise.
int Columns(const std::string& utf8) {
  int columns = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The UTF-8 lead byte gives the sequence length. Lead bytes 0xEA to 0xED start characters from
    // U+A000 to U+DFFF, where Hangul syllables lie. Example: "한" is ED 95 9C and takes 2 columns.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    columns += length == 3 && lead >= 0xEA && lead <= 0xED ? 2 : 1;
    i += length;
  }
  return columns;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search restarts one byte after each match, so overlapping occurrences are counted too.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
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

  std::unique_ptr<TerminalChild> Start(std::vector<std::string> arguments, unsigned short columns = 200,
                                       const std::string& password = "secret") {
    // An empty no_proxy and NO_PROXY exempt no host, so every request goes through the simulator's
    // proxy. An empty password leaves PLIMO_PASSWORD unset, so the program asks for it.
    std::vector<std::string> environment{"http_proxy=" + proxy, "no_proxy=", "NO_PROXY=", "TERM=xterm"};
    if (!password.empty()) environment.push_back("PLIMO_PASSWORD=" + password);
    return std::make_unique<TerminalChild>(arguments, environment, columns);
  }
  std::vector<std::string> Backup() const { return {"--id", "blogger", "--out", folder.native().string()}; }
  std::string Archive() const { return (folder.native() / "블로그백업").string(); }

  sim::Simulator sim;
  std::string proxy;
  test::TempFolder folder;
};

TEST_F(OnATerminal, TheArchivesPlaceStaysOnScreenAboveTheClosingQuestion) {
  auto child = Start(Backup());
  // The closing question comes only on a terminal and without --no-open; answering n ends the run
  // with 0.
  ASSERT_TRUE(child->WaitForOutput("[y/N] ", 60s)) << child->output();
  child->Type("n\n");
  ASSERT_EQ(child->Wait(10s), 0) << child->output();

  std::vector<std::string> lines = ScreenLines(child->output());
  const auto question = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("백업이 완료되었습니다. 백업된 내용을 보시겠습니까? [y/N] ", 0) == 0;
  });
  ASSERT_NE(question, lines.end()) << child->output();
  ASSERT_NE(question, lines.begin());
  // The completion line with the archive path must be the screen line directly above the question,
  // not overwritten by it.
  EXPECT_EQ(*(question - 1), "백업완료 (" + Archive() + ")") << child->output();
}

TEST_F(OnATerminal, CtrlCSaysWhereTheArchiveIsAndGivesTheTitleBack) {
  auto child = Start(Backup());
  ASSERT_TRUE(child->WaitForOutput("% 완료", 60s)) << child->output();
  child->Type("\003");
  ASSERT_EQ(child->Wait(10s), 130) << child->output();

  const std::string& output = child->output();
  // These xterm sequences push the window title onto the terminal's stack and pop it back;
  // "\033]0;" sets a new title.
  const std::string saveTitle = "\033[22;0t";
  const std::string restoreTitle = "\033[23;0t";
  const size_t saved = output.find(saveTitle);
  const size_t lastTitle = output.rfind("\033]0;");
  ASSERT_NE(saved, std::string::npos) << "the title is kept before it is changed";
  ASSERT_NE(lastTitle, std::string::npos);
  // The title must be saved before the first title change.
  EXPECT_LT(saved, output.find("\033]0;"));
  EXPECT_NE(output.find(restoreTitle, lastTitle), std::string::npos) << "the title is given back at the end";
  // find and rfind agree only if the restore sequence appears exactly once.
  EXPECT_EQ(output.find(restoreTitle), output.rfind(restoreTitle)) << "and only once";

  const std::vector<std::string> lines = ScreenLines(output);
  EXPECT_NE(
      std::find(lines.begin(), lines.end(),
                "중지: 백업은 " + Archive() +
                    "에 있습니다. 같은 폴더로 다시 백업하면 이미 받은 파일은 건너뛰고 이어서 받습니다."),
      lines.end())
      << output;
}

// Attachments with Korean names, slow enough that each address stands on the live line a while; one
// comes slowly, and its bar never stands full before anything came.
TEST(OnANarrowTerminal, TheLiveLineShowsAddressesDecodedShortenedAndTheFilesRealProgress) {
  sim::Simulator sim;
  sim.AddBlog({"blogger",
               "secret",
               "",
               sim::BlogKind::Normal,
               {.listPages = 1, .postsPerPage = 3, .imagesPerPost = 0, .attachmentsPerPost = 3}});
  // Latency and one slow attachment body keep each address on the live line long enough to be
  // drawn several times.
  sim.SetNetwork({.latency = 150ms});
  sim.AddFault({.urlPart = "http://mfiles", .kind = sim::FaultKind::SlowBody, .times = 1, .pauseMs = 150});
  const std::string proxy = sim.Start();
  test::TempFolder folder;
  constexpr unsigned short kColumns = 100;
  TerminalChild child({"--id", "blogger", "--out", folder.native().string(), "--no-open"},
                      {"http_proxy=" + proxy, "no_proxy=", "NO_PROXY=", "PLIMO_PASSWORD=secret", "TERM=xterm"},
                      kColumns);
  ASSERT_EQ(child.Wait(60s), 0) << child.output();
  sim.Stop();

  const std::vector<std::string> lines = LiveLines(child.output());
  ASSERT_FALSE(lines.empty()) << child.output();
  bool decodedNameShown = false;
  for (const std::string& line : lines) {
    // Columns counts Korean as two columns, so this checks that each live line fits the 100-column
    // terminal.
    EXPECT_LT(Columns(line), kColumns) << line;
    EXPECT_EQ(line.find('\033'), std::string::npos) << line;
    for (const char* starting : {"접속중: ", "요청: "})
      EXPECT_EQ(line.find(std::string("100%  ") + starting), std::string::npos) << "a full bar before anything came";
    if (line.find("http://mfiles") == std::string::npos) continue;
    // Addresses of attachments must be shown percent-decoded and shortened with "...".
    EXPECT_FALSE(std::regex_search(line, std::regex("%[0-9A-Fa-f]{2}"))) << line;
    EXPECT_NE(line.find("..."), std::string::npos) << "an address this long is shortened: " << line;
    // It is enough for one drawn state to show one of the attachment names whole.
    for (const char* name : {"사진 원본_", "여행 일정표_", "지도_", "메뉴판_", "my photo_"})
      decodedNameShown = decodedNameShown || line.find(name) != std::string::npos;
  }
  EXPECT_TRUE(decodedNameShown) << "the end of an address, the file's name, stays readable\n" << child.output();
}

// The outcome is said once; "백업완료" only for a run that got to the end of the list.
TEST_F(OnATerminal, EachOutcomeIsSaidOnceAndTheEndOnlyWhenReached) {
  const std::string image = sim.Pages("blogger").front().front().imageUrls.front();
  const std::string missingSentence =
      "파일 1개를 저장하지 못했습니다. 에러정보.txt에서 목록을 확인한 뒤 다시 백업하세요.";
  const struct {
    const char* name;
    sim::FaultSpec fault;
    int status;
    size_t completedLines;
  } cases[] = {
      {"a file missing", {.urlPart = image, .kind = sim::FaultKind::Status404, .times = -1}, 6, 1},
      {"the list repeats itself",
       {.urlPart = "currentPage=2", .kind = sim::FaultKind::RepeatedFirstPage, .times = -1},
       5,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Archive());
    sim.ClearFaults();
    sim.AddFault(c.fault);
    std::vector<std::string> arguments = Backup();
    arguments.push_back("--no-open");
    auto child = Start(arguments);
    ASSERT_EQ(child->Wait(60s), c.status) << child->output();
    const std::vector<std::string> lines = ScreenLines(child->output());
    std::string screen;
    // The rebuilt screen is joined into one text so that sentences can be counted across lines.
    for (const std::string& line : lines) screen += line + "\n";
    EXPECT_EQ(Occurrences(screen, "백업완료"), c.completedLines) << screen;
    if (c.status == 6) {
      EXPECT_EQ(Occurrences(screen, missingSentence), 1u) << screen;
      // For a missing file, the missing-files sentence follows the completion line on the same
      // screen line.
      EXPECT_NE(screen.find("백업완료 (" + Archive() + ") " + missingSentence), std::string::npos) << screen;
    }
  }
}

TEST_F(OnATerminal, AnEmptyPasswordIsAskedAgain) {
  auto child = Start(Backup(), 200, "");
  ASSERT_TRUE(child->WaitForOutput("비밀번호: ", 30s)) << child->output();
  child->Type("\n");
  // The prompt appearing again after "\r\n" shows that the empty answer was refused and asked
  // anew. The terminal writes the typed newline as "\r\n".
  ASSERT_TRUE(child->WaitForOutput("비밀번호: \r\n비밀번호: ", 10s)) << child->output();
  child->Type("secret\n");
  ASSERT_TRUE(child->WaitForOutput("[y/N] ", 60s)) << child->output();
  child->Type("n\n");
  EXPECT_EQ(child->Wait(10s), 0) << child->output();
  // Exactly two prompts: one refused empty answer, then the accepted password.
  EXPECT_EQ(Occurrences(child->output(), "비밀번호: "), 2u) << child->output();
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

  // The descriptions start in one column, however much Korean stands before them.
  std::vector<size_t> descriptionColumns;
  for (const std::string& line : ScreenLines(child->output())) {
    for (const char* option : {"  --id ", "  --out ", "  --name ", "  --quiet "})
      if (line.starts_with(option)) {
        // The search starts after the two leading spaces, so `gap` is the first double space after
        // the option and its argument. The description starts at the first non-space after it.
        const size_t gap = line.find("  ", 2);
        const size_t description = line.find_first_not_of(' ', gap);
        // Columns are measured in terminal cells, so Korean before a description counts twice.
        descriptionColumns.push_back(static_cast<size_t>(Columns(line.substr(0, description))));
      }
  }
  ASSERT_EQ(descriptionColumns.size(), 4u) << child->output();
  EXPECT_EQ(std::count(descriptionColumns.begin(), descriptionColumns.end(), descriptionColumns.front()), 4)
      << child->output();
}

}  // namespace
}  // namespace plimo
