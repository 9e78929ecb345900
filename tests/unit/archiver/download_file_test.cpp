/*
 * Drives DownloadFile against a local HTTP server, reached through a scoped proxy, and checks four
 * things: the result code, what is left on disk, the calls made on a recording view and the lines
 * appended to the error log. The fixture sends every GET through a replaceable handler, so each
 * test swaps the reply before it calls DownloadFile. The archive folder and the download targets
 * share one temporary folder, so a failed download must leave only the error log there. Stops go
 * through job.stopSource, and short settings keep the timing checks fast.
 */
#include "archiver/download_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "support/local_server.hpp"
#include "support/recording_view.hpp"
#include "support/steps_run.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

using test::LocalServer;
using test::ScopedProxy;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// 3000 bytes, so the expected percents 34 and 68 fit reads of 1024 bytes: 1024*100/3000 truncates
// to 34 and 2048*100/3000 to 68.
const std::string kPicture(3000, 'p');

// Binary mode, so the bytes compare exactly with no line-end translation.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// Returns entries in directory order, unsorted, so callers compare against a single name or check
// each name on its own.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

// Counts the entries of /proc/self/fd, which exists only on Linux; the iterator's own descriptor
// is counted in every measurement alike, so two counts compare fairly.
size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

// Serves the picture with its length for any URL, unless a test routes a target otherwise.
class DownloadFileTest : public testing::Test {
 protected:
  // With the archive folder set to the temporary folder, the error log lands beside the downloaded
  // files, which ExpectOnlyTheErrorLog depends on. An answer bound of 300 ms plus a 50 ms pause
  // sets the 350 ms floor in the silent-server test.
  DownloadFileTest() {
    job.archiveFolder = folder.program();
    job.settings.answerBound = milliseconds(300);
    job.settings.pauseAfterTimeout = milliseconds(50);
    job.settings.pauseAfterDownload = milliseconds(50);
  }

  // Builds a backslash-separated path in code page 949, the form DownloadFile takes; NativeLocal
  // converts it for std::filesystem.
  Text LocalPath(const char* name) const { return folder.program() + "\\" + Cp949(name); }
  std::filesystem::path NativeLocal(const char* name) const { return NativePath(LocalPath(name)); }
  std::string ErrorLog() const {
    return ReadFile(NativePath(folder.program() + "\\" + Cp949("에러정보.txt")));
  }
  // Each log line ends in "\r\n", so counting '\n' gives one per line.
  size_t ErrorLogLines() const {
    const std::string log = ErrorLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
  }
  // A file that did not arrive leaves nothing in its place, only its line in the error log.
  void ExpectOnlyTheErrorLog(size_t lines) const {
    EXPECT_EQ(FolderEntries(folder.native()), std::vector<std::string>{"에러정보.txt"});
    EXPECT_EQ(ErrorLogLines(), lines);
  }

  // Declared before server so it is built before the route that calls it and destroyed after the
  // server stops; tests reassign it after the server is running, and the route reaches it through
  // this, so the new reply takes effect at once.
  std::function<void(const httplib::Request&, httplib::Response&)> handler = [](const httplib::Request&,
                                                                                httplib::Response& response) {
    response.set_content(kPicture, "image/jpeg");
  };
  // ".*" sends every GET target to the handler, whatever the URL.
  LocalServer server{[this](httplib::Server& routes) {
    routes.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      handler(request, response);
    });
  }};
  // Declared after server because it reads server.ProxyUrl(); requests made through it carry the
  // whole URL as their target, which the tests below compare against.
  ScopedProxy proxy{server.ProxyUrl()};
  test::TempFolder folder;
  test::StepsInputs job;
  test::RecordingView view;
};

// With a length header, each read reports a percent; AfterDownload then adds the pause whose
// status ends the list.
TEST_F(DownloadFileTest, ShowsEachStepAndThePercentAfterEveryPiece) {
  const Text url = "http://blogfiles3.plimo.kr/a.jpg";
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(DownloadFile(job.RunWith(view), url, LocalPath("a.jpg"), Pause::AfterDownload),
            TransferEnd::Complete);
  // The call must last at least pauseAfterDownload, 50 ms here, because a fresh download is
  // followed by the pause.
  EXPECT_GE(Clock::now() - start, job.settings.pauseAfterDownload);
  EXPECT_EQ(ReadFile(NativeLocal("a.jpg")), kPicture);
  EXPECT_EQ(FolderEntries(folder.native()), std::vector<std::string>{"a.jpg"});
  const std::vector<std::string> expected = {
      "SetFilePercent: 0",
      "ShowFileProgress: 1",
      "SetStatusText: 접속중: http://blogfiles3.plimo.kr/a.jpg",
      "SetStatusText: 요청: http://blogfiles3.plimo.kr/a.jpg",
      "SetStatusText: 다운로드중: http://blogfiles3.plimo.kr/a.jpg",
      "SetFilePercent: 34",
      "SetFilePercent: 68",
      "SetFilePercent: 100",
      "SetStatusText: 서버 부하 최소화중...",
  };
  EXPECT_EQ(view.Calls(), expected);
}

// A chunked reply has no length, so DownloadFile cannot compute a share of the whole.
TEST_F(DownloadFileTest, WithoutContentLengthShowsZeroUntilTheEnd) {
  handler = [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("image/gif", [](size_t, httplib::DataSink& sink) {
      sink.write(kPicture.data(), kPicture.size());
      sink.done();
      return true;
    });
  };
  EXPECT_EQ(
      DownloadFile(job.RunWith(view), "http://img.plimo.kr/imgs/top.gif", LocalPath("top.gif"), Pause::Skip),
      TransferEnd::Complete);
  EXPECT_EQ(ReadFile(NativeLocal("top.gif")), kPicture);
  // The initial 0, then 0 for each of the three reads, then 100 once the body ends.
  EXPECT_EQ(view.CallsOf("SetFilePercent"), (std::vector<std::string>{"0", "0", "0", "0", "100"}));
  EXPECT_TRUE(view.CallsOf("SetStatusText").back().starts_with("다운로드중: ")) << "no pause with Skip";
}

// A zero-byte body counts as a failure, so no empty file is left that a later run would take as
// already present.
TEST_F(DownloadFileTest, KeepsNothingOfAnEmptyReplySoTheNextRunAsksAgain) {
  handler = [](const httplib::Request&, httplib::Response& response) { response.set_content("", "image/gif"); };
  EXPECT_EQ(DownloadFile(job.RunWith(view), "http://blogfiles3.plimo.kr/e.jpg", LocalPath("e.jpg"),
                         Pause::AfterDownload),
            TransferEnd::StoppedOrReadFailed);
  ExpectOnlyTheErrorLog(1);
}

// A file already on disk ends the call as Complete before any request or view call.
TEST_F(DownloadFileTest, SkipsFilePresentOnDisk) {
  ASSERT_TRUE(WriteTextFile(LocalPath("old.jpg"), "kept", WriteMode::Create));
  EXPECT_EQ(DownloadFile(job.RunWith(view), "http://blogfiles3.plimo.kr/old.jpg", LocalPath("old.jpg"),
                         Pause::AfterDownload),
            TransferEnd::Complete);
  EXPECT_EQ(ReadFile(NativeLocal("old.jpg")), "kept");
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(view.Calls().empty());
}

// Every status tried counts as BadStatus; the log is appended to on each pass, so the expected
// line count grows by one per status.
TEST_F(DownloadFileTest, SavesNothingForAReplyOtherThan200ButItsLogLine) {
  // The log keeps the URL as given and the local path as DisplayPath shows it, ending in CRLF.
  const Text logLine = Cp949("http://blogfiles3.plimo.kr/x.jpg파일을 다운로드하지 못했습니다. ") +
                       DisplayPath(LocalPath("x.jpg")) + Cp949("으로 링크되었습니다.\r\n");
  size_t lines = 0;
  for (int status : {404, 401, 407, 500}) {
    handler = [status](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content("not for you", "text/html");
    };
    EXPECT_EQ(DownloadFile(job.RunWith(view), "http://blogfiles3.plimo.kr/x.jpg", LocalPath("x.jpg"),
                           Pause::AfterDownload),
              TransferEnd::BadStatus)
        << status;
    ExpectOnlyTheErrorLog(++lines);
    EXPECT_TRUE(ErrorLog().ends_with(logLine)) << status;
  }
}

// The first target answers with a redirect; the second request fetches the body, hence two
// requests.
TEST_F(DownloadFileTest, FollowsRedirects) {
  handler = [](const httplib::Request& request, httplib::Response& response) {
    if (request.target == "http://mfiles2.plimo.kr/old.zip")
      response.set_redirect("http://mfiles2.plimo.kr/new.zip");
    else
      response.set_content(kPicture, "application/zip");
  };
  EXPECT_EQ(
      DownloadFile(job.RunWith(view), "http://mfiles2.plimo.kr/old.zip", LocalPath("old.zip"), Pause::Skip),
      TransferEnd::Complete);
  EXPECT_EQ(ReadFile(NativeLocal("old.zip")), kPicture);
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(DownloadFileTest, CompletesOrEscapesTheUrlForTheRequestLine) {
  struct UrlCase {
    const char* url;
    const char* target;
  };
  const UrlCase cases[] = {
      {"blogfiles3.plimo.kr/a.jpg", "http://blogfiles3.plimo.kr/a.jpg"},
      {"http://blogfiles3.plimo.kr/my pic 사진.jpg?x=%41 b",
       "http://blogfiles3.plimo.kr/my%20pic%20%BB%E7%C1%F8.jpg?x=%41%20b"},
  };
  for (const UrlCase& c : cases) {
    // Without this removal the second case would find a.jpg present and skip its request, as
    // SkipsFilePresentOnDisk shows.
    std::filesystem::remove(NativeLocal("a.jpg"));
    // A fresh view per case, so front() is this case's first status text.
    test::RecordingView caseView;
    EXPECT_EQ(DownloadFile(job.RunWith(caseView), Cp949(c.url), LocalPath("a.jpg"), Pause::Skip),
              TransferEnd::Complete)
        << c.url;
    EXPECT_EQ(server.Requests().back().target, c.target);
    // The view's records are compared with UTF-8 literals, although the URL was passed in code
    // page 949.
    EXPECT_EQ(caseView.CallsOf("SetStatusText").front(), std::string("접속중: ") + c.url)
        << "the URL as passed";
  }
}

// An empty URL, a host containing a space and a control byte in the path each end as NoRequest
// before anything reaches the server.
TEST_F(DownloadFileTest, AnswersBadInputWithACode) {
  for (const char* unsplittable : {"", "bad host/a.jpg", "http://blogfiles3.plimo.kr/\x01.jpg"})
    EXPECT_EQ(DownloadFile(job.RunWith(view), unsplittable, LocalPath("a.jpg"), Pause::Skip),
              TransferEnd::NoRequest)
        << unsplittable;
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(DownloadFile(job.RunWith(view), "http://blogfiles3.plimo.kr/a.jpg",
                         folder.program() + "\\missing\\a.jpg", Pause::Skip),
            TransferEnd::CannotCreate);
  {
    // The proxy override lasts only for this block; the call then ends as NoConnection.
    ScopedProxy refused(test::UnusedProxyUrl());
    EXPECT_EQ(
        DownloadFile(job.RunWith(view), "http://blogfiles3.plimo.kr/a.jpg", LocalPath("a.jpg"), Pause::Skip),
        TransferEnd::NoConnection);
  }
  // Three NoRequest, one CannotCreate and one NoConnection, so every failure code here writes one
  // line: 3+1+1 = 5.
  ExpectOnlyTheErrorLog(5);
}

// The provider sends 2000 of the announced 3000 bytes, then returns false, which breaks off the
// reply.
TEST_F(DownloadFileTest, LeavesNoPartialFileWhenTheServerBreaksOff) {
  handler = [](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(kPicture.size(), "image/jpeg", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write(kPicture.data(), 2000);
      return false;
    });
  };
  EXPECT_EQ(DownloadFile(job.RunWith(view), "http://blogfiles3.plimo.kr/a.jpg", LocalPath("a.jpg"),
                         Pause::AfterDownload),
            TransferEnd::StoppedOrReadFailed);
  ExpectOnlyTheErrorLog(1);
  // 0 at the start, then 34 after the one full 1024-byte read; the remaining 976 bytes never make
  // a report.
  EXPECT_EQ(view.CallsOf("SetFilePercent"), (std::vector<std::string>{"0", "34"}));
}

// Closes the window once the first piece of the body has been written.
class StoppingView : public test::RecordingView {
 public:
  explicit StoppingView(test::StepsInputs& job) : job_(job) {}
  // The first call is the initial 0 and the second is the first piece of the body, so the stop is
  // requested right after one piece.
  void SetFilePercent(int percent) override {
    RecordingView::SetFilePercent(percent);
    if (++reports_ == 2) job_.stopSource.request_stop();
  }

 private:
  test::StepsInputs& job_;
  int reports_ = 0;
};

// The body never completes on its own, so only the stop can end the call.
TEST_F(DownloadFileTest, StopsMidBodyLeavingNoFileAndNoConnection) {
  std::promise<bool> clientClosed;
  handler = [&](const httplib::Request&, httplib::Response& response) {
    // A length of 1,000,000 keeps the client reading long after the first 2048 bytes.
    response.set_content_provider(1'000'000, "image/jpeg", [&](size_t, size_t, httplib::DataSink& sink) {
      bool closed = !sink.write(kPicture.data(), 2048);
      // Keeps writing 10 bytes every 10 ms, for at most about 3 s, until a write fails or the sink
      // is no longer writable; either one means the client closed.
      for (int i = 0; i < 300 && !closed; ++i) {
        closed = !sink.is_writable() || !sink.write(kPicture.data(), 10);
        std::this_thread::sleep_for(milliseconds(10));
      }
      // Setting the value only after the loop lets get() below wait until the server has seen the
      // close, or has given up.
      clientClosed.set_value(closed);
      return false;
    });
  };
  StoppingView stoppingView(job);
  EXPECT_EQ(DownloadFile(job.RunWith(stoppingView), "http://blogfiles3.plimo.kr/a.jpg", LocalPath("a.jpg"),
                         Pause::AfterDownload),
            TransferEnd::StoppedOrReadFailed);
  EXPECT_EQ(stoppingView.CallsOf("SetFilePercent").size(), 2u) << "nothing read after the stop";
  ExpectOnlyTheErrorLog(1);
  EXPECT_TRUE(clientClosed.get_future().get()) << "the connection was left open";
}

// A link planted under a media file's name would pass for the file and take the book's picture from
// outside the archive.
TEST_F(DownloadFileTest, ALinkWhereTheFileBelongsIsNoSavedFileAndIsReplacedNotFollowed) {
  // The link points into a second temporary folder, so the test can check that its target is left
  // untouched.
  test::TempFolder elsewhere;
  std::ofstream(elsewhere.native() / "secret") << "outside";
  std::filesystem::create_symlink(elsewhere.native() / "secret", NativeLocal("a.jpg"));
  EXPECT_EQ(
      DownloadFile(job.RunWith(view), "http://blogfiles3.plimo.kr/a.jpg", LocalPath("a.jpg"), Pause::Skip),
      TransferEnd::Complete);
  // A link is not taken as a present file, so one request is still made.
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_FALSE(std::filesystem::is_symlink(NativeLocal("a.jpg")));
  EXPECT_EQ(ReadFile(NativeLocal("a.jpg")), kPicture);
  EXPECT_EQ(ReadFile(elsewhere.native() / "secret"), "outside");
}

TEST_F(DownloadFileTest, AfterAStopSendsNothingAndLogsTheFileAsMissing) {
  // With the stop requested before the call, DownloadFile ends before sending and still logs the
  // file.
  job.stopSource.request_stop();
  EXPECT_EQ(DownloadFile(job.RunWith(view), "http://blogfiles3.plimo.kr/a.jpg", LocalPath("a.jpg"),
                         Pause::AfterDownload),
            TransferEnd::StoppedBeforeAnswer);
  EXPECT_TRUE(server.Requests().empty());
  ExpectOnlyTheErrorLog(1);
}

TEST_F(DownloadFileTest, GivesUpOnASilentServerAndAppendsToTheErrorLog) {
  // The listener accepts but never answers, so only answerBound ends the wait.
  test::SilentListener silent;
  ScopedProxy toSilent(silent.ProxyUrl());
  const Text logPath = folder.program() + "\\" + Cp949("에러정보.txt");
  // An earlier line must survive: the log is appended to, never replaced.
  ASSERT_TRUE(WriteTextFile(logPath, "earlier run\r\n", WriteMode::Create));
  const Text url = Cp949("http://blogfiles3.plimo.kr/사진.jpg");
  const Text localPath = folder.program() + "\\images\\" + Cp949("사진.jpg");

  // The thread's stack of kept connections holds descriptors of its own for the run; what must not
  // stay open is the connection to the server that never answered.
  ASSERT_NE(job.session.ConnectionsOfThisThread(), nullptr);
  // Measured after the thread's connection stack exists, so only a connection left open by this
  // call could change the count.
  const size_t descriptors = OpenDescriptors();
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(DownloadFile(job.RunWith(view), url, localPath, Pause::AfterDownload), TransferEnd::NoAnswer);
  const Clock::duration took = Clock::now() - start;
  // At least 300 ms of waiting plus the 50 ms timeout pause, so at least 350 ms.
  EXPECT_GE(took, job.settings.answerBound + job.settings.pauseAfterTimeout);
  // The extra 500 ms gives slack for scheduling, so the upper limit is 850 ms.
  EXPECT_LT(took, job.settings.answerBound + job.settings.pauseAfterTimeout + milliseconds(500));
  EXPECT_EQ(OpenDescriptors(), descriptors);

  EXPECT_EQ(view.CallsOf("SetStatusText").back(), "실패: http://blogfiles3.plimo.kr/사진.jpg");
  const Text expectedLine = url + Cp949("파일을 다운로드하지 못했습니다. ") + DisplayPath(localPath) +
                            Cp949("으로 링크되었습니다.") + "\r\n";
  EXPECT_EQ(ErrorLog(), "earlier run\r\n" + expectedLine);
}

// Points the archive folder at a folder that does not exist, so the error log cannot be written.
TEST_F(DownloadFileTest, KeepsItsResultWhenTheErrorLogCannotBeWritten) {
  test::SilentListener silent;
  ScopedProxy toSilent(silent.ProxyUrl());
  job.archiveFolder = folder.program() + "\\gone";
  EXPECT_EQ(
      DownloadFile(job.RunWith(view), "http://blogfiles3.plimo.kr/a.jpg", LocalPath("a.jpg"), Pause::Skip),
      TransferEnd::NoAnswer);
  // Neither a log nor a partial file appears in the temporary folder, and the result is still
  // NoAnswer.
  EXPECT_TRUE(FolderEntries(folder.native()).empty());
}

TEST_F(DownloadFileTest, WhatCannotBeKeptIsDiscardedAndLogged) {
  handler = [](const httplib::Request& request, httplib::Response& response) {
    if (request.target.ends_with("/moved.jpg")) return response.set_redirect("http://127.0.0.1/x.jpg", 302);
    if (request.target.ends_with("/trickle.jpg")) {
      // Sends 2 bytes every 100 ms with no end, so no wait for an answer runs out and only
      // fileDeadline stops it.
      return response.set_chunked_content_provider("image/jpeg", [](size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(milliseconds(100));
        return sink.write("xx", 2);
      });
    }
    response.set_content(kPicture, "image/jpeg");
  };
  // One byte below the 3000-byte picture, so large.jpg ends as TooLarge.
  job.settings.largestFileBytes = kPicture.size() - 1;
  // 600 ms is six trickle writes; the 300 ms answer bound never fires because data keeps arriving.
  job.settings.fileDeadline = milliseconds(600);
  const struct {
    const char* name;
    TransferEnd result;
  } cases[] = {
      {"large.jpg", TransferEnd::TooLarge},
      {"trickle.jpg", TransferEnd::Overdue},
      {"moved.jpg", TransferEnd::Refused},
  };
  for (const auto& c : cases) {
    const Text url = Text("http://blogfiles3.plimo.kr/") + c.name;
    EXPECT_EQ(DownloadFile(job.RunWith(view), url, LocalPath(c.name), Pause::Skip), c.result) << c.name;
    EXPECT_NE(ErrorLog().find(url), std::string::npos) << c.name;
  }
  EXPECT_EQ(DownloadFile(job.RunWith(view), "http://127.0.0.1/a.jpg", LocalPath("a.jpg"), Pause::Skip),
            TransferEnd::Refused);
  for (const std::string& name : FolderEntries(folder.native()))
    EXPECT_EQ(name, "에러정보.txt") << "nothing of what was refused is kept";
  // No request, direct or redirected, reached the server naming 127.0.0.1.
  for (const auto& request : server.Requests()) EXPECT_EQ(request.target.find("127.0.0.1"), std::string::npos);
}

}  // namespace
}  // namespace plimo
