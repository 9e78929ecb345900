#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string_view>

#include "blog/media_origins.hpp"
#include "net/service.hpp"
#include "runs/child_process.hpp"
#include "runs/figures.hpp"
#include "support/scratch_folder.hpp"

namespace plimo::bench {
namespace {

constexpr const char* kBlogId = "netblog";
constexpr const char* kPassword = "secret";
constexpr int kRequestsPerConnection = 100;
constexpr const char* kListPageMarker = "itemSubjectBoldfont";

bool IsPausedDownload(const std::string& url) {
  return url.rfind(BLOGFILES_PREFIX, 0) == 0 || url.rfind(MFILES_PREFIX, 0) == 0;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The kinds of the distinct URLs a run got a 200 answer for (the simulator's network breaks no reply).
// List pages count up to the blog's last; the request past it only finds the end of the list.
SavedKinds KindsAsked(const std::vector<sim::LoggedRequest>& log, int listPages) {
  std::set<std::string> urls;
  for (const sim::LoggedRequest& request : log)
    if (request.status == 200) urls.insert(request.url);
  SavedKinds kinds;
  for (const std::string& url : urls) {
    const size_t page = url.find("currentPage=");
    if (Contains(url, "/PostList.plm") && page != std::string::npos &&
        std::atoi(url.c_str() + page + std::string_view("currentPage=").size()) <= listPages)
      ++kinds.listPages;
    if (url.rfind(BLOGFILES_PREFIX, 0) == 0) ++kinds.postImages;
    if (url.rfind(MFILES_PREFIX, 0) == 0) ++kinds.attachments;
    if (Contains(url, "/PostCommentMain.plm") || Contains(url, "/PostRelayList.plm")) ++kinds.commentLists;
  }
  return kinds;
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A saved copy of list page 1 (the first post's number and a post title in it) that links no post
// image or attachment at the service.
bool ListPageOneOpensOffline(const std::filesystem::path& folder, const std::string& firstLogNo) {
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    if (!entry.is_regular_file()) continue;
    const std::string text = ReadWhole(entry.path());
    if (!Contains(text, kListPageMarker) || !Contains(text, firstLogNo.c_str())) continue;
    if (Contains(text, "/PostCommentMain.plm?") && !Contains(text, "currentPage")) continue;
    if (!Contains(text, BLOGFILES_PREFIX) && !Contains(text, MFILES_PREFIX)) return true;
  }
  return false;
}

std::string Server(const std::string& proxy) {
  return proxy.substr(std::string("http://").size());
}

bool RunProgram(const std::string& proxy, const std::filesystem::path& folder) {
  ::setenv("http_proxy", proxy.c_str(), 1);
  return RunBackup({kBlogId, kPassword}, folder, RunSettings()).end == RunEnd::Completed;
}

std::string LoginAddress() {
  return std::string("http://") + LOGIN_HOST + "/pidlogin.login?id=" + kBlogId + "&pw=" + kPassword;
}
// The blog's home page, the address its readers know.
std::string BlogAddress() {
  return std::string("http://") + BLOG_HOST + "/" + kBlogId + ".do";
}

// Logged in first, as a reader of the blog would, so that the mirror gets the session cookie.
bool LogInWithWget(const std::string& proxy, const std::filesystem::path& folder) {
  return RunChild({"wget", "-e", "use_proxy=on", "--keep-session-cookies", "--save-cookies",
                   (folder / "cookies.txt").string(), "-O", "/dev/null", LoginAddress()},
                  proxy) == 0;
}

bool RunWget(const std::string& proxy, const std::filesystem::path& folder) {
  if (!LogInWithWget(proxy, folder)) return false;
  // wget says 8 when some file failed; what it saved is counted all the same.
  const int status = RunChild({"wget", "-e", "use_proxy=on", "-e", "robots=off", "--load-cookies",
                               "cookies.txt", "--mirror", "--page-requisites", "--convert-links",
                               "--wait=0.4", "--span-hosts", "--domains=plimo.kr", BlogAddress()},
                              proxy, folder.string());
  return status == 0 || status == 8;
}

bool RunHttrack(const std::string& proxy, const std::filesystem::path& folder) {
  if (!LogInWithWget(proxy, folder)) return false;
  // Its nearest to one request at a time with a pause: one socket, at most two new connections a
  // second, persistent connections, and the service's hosts only.
  return RunChild({"httrack", BlogAddress(), "-O", folder.string(), "-P", Server(proxy), "-c1", "-%c2", "-%k",
                   "-b1", "-s0", "-q", "+*.plimo.kr/*"},
                  proxy, folder.string()) == 0;
}

using Runner = bool (*)(const std::string& proxy, const std::filesystem::path& folder);

NetworkRow MeasureRow(const char* program, Runner run, const sim::BlogShape& shape, int latencyMs) {
  NetworkRow row;
  row.program = program;
  row.latencyMs = latencyMs;
  sim::Simulator simulator;
  simulator.AddBlog({kBlogId, kPassword, "", sim::BlogKind::Normal, shape});
  simulator.SetNetwork({.latency = std::chrono::milliseconds(latencyMs),
                        .keepAlive = true,
                        .requestsPerConnection = kRequestsPerConnection});
  const std::string proxy = simulator.Start();
  ScratchFolder folder;

  const auto start = std::chrono::steady_clock::now();
  row.completed = run(proxy, folder.native());
  row.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const std::vector<sim::LoggedRequest> log = simulator.Requests();
  std::map<int, int> requestsOf;
  for (const sim::LoggedRequest& request : log) {
    requestsOf[request.connection] = request.onConnection;
    if (IsPausedDownload(request.url)) ++row.pausedDownloads;
  }
  for (const auto& [connection, requests] : requestsOf)
    if (requests == kRequestsPerConnection) ++row.forcedClosings;
  row.requests = static_cast<int>(log.size());
  row.connections = simulator.ConnectionsOpened();
  row.floorSeconds =
      row.pausedDownloads * std::chrono::duration<double>(RunSettings().pauseAfterDownload).count() +
      row.requests * latencyMs / 1000.0;
  row.saved = KindsAsked(log, shape.listPages);
  row.saved.opensOffline = ListPageOneOpensOffline(folder.native(), simulator.Pages(kBlogId)[0][0].logNo);
  std::fprintf(stderr, "  %s at %d ms: %.1f s, %d requests on %d connections, floor %.1f s\n", program,
               latencyMs, row.seconds, row.requests, row.connections, row.floorSeconds);
  simulator.Stop();
  return row;
}

}  // namespace

NetworkFigure MeasureNetwork(const sim::BlogShape& shape, int peersLatencyMs,
                             const std::vector<int>& latencies, bool withPeers) {
  NetworkFigure figure;
  figure.shape = shape;
  const int posts = shape.listPages * shape.postsPerPage;
  figure.blog = {shape.listPages, posts * shape.imagesPerPost, posts * shape.attachmentsPerPost,
                 posts * ((shape.commentsPerPost > 0) + (shape.relaysPerPost > 0)), true};
  figure.peers.push_back(MeasureRow("plimo-backup", RunProgram, shape, peersLatencyMs));
  if (withPeers) {
    figure.peers.push_back(MeasureRow("wget", RunWget, shape, peersLatencyMs));
    figure.peers.push_back(MeasureRow("httrack", RunHttrack, shape, peersLatencyMs));
  }
  for (int latency : latencies)
    figure.latencies.push_back(MeasureRow("plimo-backup", RunProgram, shape, latency));
  return figure;
}

}  // namespace plimo::bench
