#include "sim/simulator.hpp"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "sim/connection_threads.hpp"
#include "sim/fault_table.hpp"
#include "sim/hostile_bodies.hpp"
#include "sim/hostile_markup.hpp"
#include "sim/hosts.hpp"
#include "sim/request_url.hpp"
#include "sim/service.hpp"

namespace plimo::sim {
namespace {

constexpr const char* kLocalHost = "127.0.0.1";
// A client that connects and then says nothing would otherwise keep a stop waiting this long.
constexpr time_t kQuietConnectionSeconds = 1;
// SlowBody splits a body into this many writes, with the fault's pause between them.
constexpr int kSlowBodyPieces = 8;
// 16 GiB once fully expanded.
constexpr uint64_t kBombExpandedBytes = 16ULL << 30;
// 10^12 bytes announced ahead of an endless body.
constexpr uint64_t kHugeContentLength = 1000000000000ULL;
// Trickle writes two bytes at a time.
constexpr size_t kTrickleBytes = 2;
// One mebibyte past the client's page bound.
constexpr size_t kOversizedPageBytes = 17 << 20;
// A file-host picture URL whose file name carries control bytes.
const std::string kEscapedMediaUrl =
    std::string(BLOGFILES_PREFIX) + "1" + FILE_DOMAIN + "/escape\x1b]0;owned\x07\x1b[2J\x1b[8m.jpg";

// The build that UpdateLink's version text announces.
constexpr int kAnnouncedBuild = 9999;

// Faults of these kinds reshape the service's real answer, so Handle asks the Service for it; any
// other fault answers on its own and the Service never sees the request, so a login met by such a
// fault issues no session.
bool CarriesBody(FaultKind kind) {
  return kind == FaultKind::NoContentLength || kind == FaultKind::SlowBody ||
         kind == FaultKind::CloseMidBody || kind == FaultKind::Trickle ||
         kind == FaultKind::RepeatedFirstPage || kind == FaultKind::OversizedPage ||
         kind == FaultKind::EscapedMediaUrl || kind == FaultKind::OldestFirst || kind == FaultKind::LateExtraReply ||
         kind == FaultKind::Unasked408 || kind == FaultKind::HostileTitle || kind == FaultKind::HostileBody ||
         kind == FaultKind::BrokenPicture;
}

// The page with one more picture among its posts, where the client looks for them.
std::string WithEscapedMediaUrl(std::string page) {
  // A page without the table marker comes back unchanged.
  const std::string table = "<!-- table -->";
  const size_t at = page.find(table);
  if (at == std::string::npos) return page;
  page.insert(at + table.size(), "<img src=\"" + kEscapedMediaUrl + "\" class=\"post-img\">");
  return page;
}

// A whole reply as bytes on the wire, for what the server library would not write itself.
std::string RawReply(std::string_view statusLine, std::string_view headers, std::string_view body) {
  // Each header in headers must end with CRLF; the Content-Length always matches the body, so the
  // bytes form one complete reply.
  std::string reply(statusLine);
  reply += "\r\n";
  reply += headers;
  reply += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  reply += body;
  return reply;
}

// What LateExtraReply sends unasked: a page that a list page request would take for the end of the
// list, and that no picture is.
std::string InjectedReply() {
  // RawReply announces the body's exact length, so the bytes read as one whole reply on the
  // connection.
  const std::string body = std::string("<html><body><p>") + kInjectedMarker + "</p><img src=\"http://" +
                           IMAGE_HOST + "/pblog/txt_open.gif\"></body></html>\r\n";
  return RawReply("HTTP/1.1 200 OK", "Content-Type: text/html\r\n", body);
}

// Says Connection: close, and ServeWithUnaskedReply ends the connection after it.
std::string Unasked408Reply() {
  return RawReply("HTTP/1.1 408 Request Timeout", "Connection: close\r\nContent-Type: text/html\r\n",
                  "<html><body>Request Timeout</body></html>");
}

// The socket of the connection a request came on: the one between the request's two ends. The
// server library keeps it to itself; -1 when it cannot be found.
int SocketOf(const httplib::Request& request) {
  // Looks through every open descriptor of the process via /proc, so it works only where that
  // exists, as on Linux.
  DIR* folder = ::opendir("/proc/self/fd");
  if (folder == nullptr) return -1;
  int found = -1;
  while (const dirent* entry = ::readdir(folder)) {
    const int socket = std::atoi(entry->d_name);
    // Descriptors 0 to 2 and the directory's own are skipped; a listening socket has no peer, so
    // getpeername fails and it is skipped too.
    if (socket <= 2 || socket == ::dirfd(folder)) continue;
    sockaddr_in local{};
    sockaddr_in peer{};
    socklen_t localLength = sizeof local;
    socklen_t peerLength = sizeof peer;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
        ::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
        local.sin_family != AF_INET || peer.sin_family != AF_INET)
      continue;
    if (ntohs(local.sin_port) == request.local_port && ntohs(peer.sin_port) == request.remote_port) {
      found = socket;
      break;
    }
  }
  ::closedir(folder);
  return found;
}

// Writes a reply of our own making and ends the connection; what the server library then writes
// goes nowhere.
void SendRawAndClose(const httplib::Request& request, const std::string& reply) {
  // Without the socket nothing is sent and the library's own reply goes out; with it, shutdown
  // ends the connection but leaves the descriptor for the library to close.
  const int socket = SocketOf(request);
  if (socket < 0) return;
  ::send(socket, reply.data(), reply.size(), MSG_NOSIGNAL);
  ::shutdown(socket, SHUT_RDWR);
}

// Every connection runs on a thread of its own (ConnectionThreads), so what the thread keeps is what
// its connection has seen.
struct ConnectionState {
  // Numbered from 1 in the order connections send their first request; set under the mutex.
  int number = 0;
  // Requests seen so far on this connection, so 1 during its first.
  int requests = 0;
};
thread_local ConnectionState thisConnection;

// The same list page request, for page 1.
RequestUrl AsFirstListPage(RequestUrl url) {
  // Example: "blogId=demo&currentPage=3&x=1" becomes "blogId=demo&currentPage=1&x=1"; a query
  // without currentPage comes back as it is.
  const size_t page = url.query.find("currentPage=");
  if (page == std::string::npos) return url;
  const size_t from = page + std::string_view("currentPage=").size();
  // The value runs to the next '&', or to the end of the query.
  url.query.replace(
      from,
      url.query.find('&', from) == std::string::npos ? std::string::npos : url.query.find('&', from) - from,
      "1");
  return url;
}

}  // namespace

// The connection threads run Handle on this one object at once: mutex guards the service state,
// stopMutex_ the stop flag, linkMutex_ the shared link's clock.
class Simulator::Impl {
 public:
  void Handle(const httplib::Request& request, httplib::Response& response);

  // Waits, or returns false at once when the simulator is stopping.
  bool Pause(std::chrono::milliseconds duration) {
    // True when the whole duration passed; false as soon as stopping_ is set, and at once when it
    // already was.
    std::unique_lock lock(stopMutex_);
    return !stopSignal_.wait_for(lock, duration, [this] { return stopping_; });
  }
  // Used by Hang, so a held answer ends only at Stop.
  void HoldUntilStopping() {
    std::unique_lock lock(stopMutex_);
    stopSignal_.wait(lock, [this] { return stopping_; });
  }
  // Holds an answer for the time the network would take to bring it: the round trip, the set-up of
  // a new connection, and the body at the capped rate on a link that every connection shares.
  void Delay(bool newConnection, size_t bodyBytes) {
    // Example: 50 ms latency gives 100 ms on a connection's first request and 50 ms after it.
    std::chrono::steady_clock::duration wait = network.latency * (newConnection ? 2 : 1);
    if (network.rateKilobytesPerSecond > 0) {
      // Example: at 100 KB/s a 51,200-byte body takes 0.5 s on the link.
      const auto sending =
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
              static_cast<double>(bodyBytes) / (network.rateKilobytesPerSecond * 1024.0)));
      std::lock_guard lock(linkMutex_);
      const auto now = std::chrono::steady_clock::now();
      // The link is one queue for all connections: this body starts when the link is free or the
      // latency has passed, whichever is later, and the next body starts after it. If another
      // answer holds the link until one second from now, this one waits 1.5 s.
      linkFreeAt_ = std::max(linkFreeAt_, now + wait) + sending;
      wait = linkFreeAt_ - now;
    }
    // The wait ends early at Stop and is cut to whole milliseconds.
    if (wait > std::chrono::steady_clock::duration::zero())
      Pause(std::chrono::duration_cast<std::chrono::milliseconds>(wait));
  }

  void SetStopping(bool stopping) {
    {
      std::lock_guard lock(stopMutex_);
      stopping_ = stopping;
    }
    // notify_all wakes every Pause and HoldUntilStopping, and each rechecks stopping_ under the
    // lock.
    stopSignal_.notify_all();
  }

  mutable std::mutex mutex;  // guards the members below up to the server
  Service service;
  FaultTable faults;
  std::vector<LoggedRequest> log;
  // main's idle exit compares against this; Start resets it.
  std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
  // Counts connections that have sent a request, and so gives each its number.
  int connections = 0;

  // Set before the server starts; read-only while it serves.
  NetworkSwitches network;
  // Non-null exactly while serving: Start sets it last and Stop resets it.
  std::unique_ptr<httplib::Server> server;
  std::thread listener;

 private:
  void AnswerWithFault(const FaultSpec& fault, const httplib::Request& request, const RequestUrl& url,
                       Reply reply, httplib::Response& response);
  // The reply, then after the fault's pause the unasked bytes on the same connection; the connection
  // closes after them when close is set.
  void ServeWithUnaskedReply(const FaultSpec& fault, std::shared_ptr<const std::string> body,
                             const std::string& contentType, std::string unasked, bool close,
                             httplib::Response& response);

  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stopping_ = false;

  std::mutex linkMutex_;
  std::chrono::steady_clock::time_point linkFreeAt_{};
};

void Simulator::Impl::Handle(const httplib::Request& request, httplib::Response& response) {
  // url is the request as asked; it is what the log records and what faults are matched against,
  // while served is what the Service answers.
  const RequestUrl url = ParseRequestUrl(request.target, request.get_header_value("Host"));
  const std::string cookie = request.get_header_value("Cookie");
  RequestUrl served = url;
  // served may lose a prefix here, and whether it did goes to the fault table with the URL.
  const bool redirected = TakeMovedPrefix(served);
  std::optional<FaultSpec> fault;
  Reply reply;
  // Read and counted before taking the lock; each connection has its own thread, so no other
  // thread touches this.
  const bool newConnection = thisConnection.requests++ == 0;
  size_t logIndex = 0;
  {
    std::lock_guard lock(mutex);
    // Given out under the mutex, so two connections starting at once get different numbers.
    if (newConnection) thisConnection.number = ++connections;
    logIndex = log.size();
    log.push_back({url.Full(), cookie, thisConnection.number, thisConnection.requests});
    lastActivity = std::chrono::steady_clock::now();
    // Taking a fault uses up one of its times, and a request takes at most one fault.
    fault = faults.Take(url.Full(), redirected);
    if (fault && fault->kind == FaultKind::RepeatedFirstPage) served = AsFirstListPage(served);
    // OldestFirst changes only the order the service lists posts in.
    if (!fault || CarriesBody(fault->kind))
      reply = service.Answer(served, cookie,
                             fault && fault->kind == FaultKind::OldestFirst ? ListOrder::OldestFirst
                                                                            : ListOrder::NewestFirst);
  }
  // Held outside the mutex so other connections keep being answered during the wait.
  Delay(newConnection, reply.body.size());
  if (fault) {
    AnswerWithFault(*fault, request, url, std::move(reply), response);
  } else {
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, reply.contentType);
  }
  // The status is recorded once the answer is made, so a held answer shows its status only after
  // Stop.
  std::lock_guard lock(mutex);
  // The log may have been cleared while the answer was made.
  if (logIndex < log.size() && log[logIndex].url == url.Full()) log[logIndex].status = response.status;
}

void Simulator::Impl::ServeWithUnaskedReply(const FaultSpec& fault, std::shared_ptr<const std::string> body,
                                            const std::string& contentType, std::string unasked, bool close,
                                            httplib::Response& response) {
  // The server library writes whatever the provider gives, past the announced length too.
  response.set_content_provider(
      body->size(), contentType,
      [this, body, pause = std::chrono::milliseconds(fault.pauseMs), unasked = std::move(unasked), close](
          size_t offset, size_t, httplib::DataSink& sink) {
        // A failed write or a stop during the pause ends the connection without the unasked bytes.
        if (!sink.write(body->data() + offset, body->size() - offset)) return false;
        if (!Pause(pause)) return false;
        // Returning false after the unasked bytes ends the connection when close is set; otherwise
        // it stays open for further requests.
        return sink.write(unasked.data(), unasked.size()) && !close;
      });
}

void Simulator::Impl::AnswerWithFault(const FaultSpec& fault, const httplib::Request& request,
                                      const RequestUrl& url, Reply reply, httplib::Response& response) {
  // Shared so the providers below, which run after this returns, keep the body alive.
  auto body = std::make_shared<const std::string>(std::move(reply.body));
  const size_t length = body->size();
  // Faults that reshape the real answer start from its status and headers, such as a login's
  // Set-Cookie.
  if (CarriesBody(fault.kind)) {
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
  }
  switch (fault.kind) {
    case FaultKind::Hang: {
      // Answers only at Stop, and then with a 503.
      HoldUntilStopping();
      const Reply busy = ShortPage(503, "서비스를 마치는 중입니다.");
      response.status = busy.status;
      response.set_content(busy.body, busy.contentType);
      return;
    }
    case FaultKind::Status401:
    case FaultKind::Status404:
    case FaultKind::Busy503: {
      const int status = fault.kind == FaultKind::Status401   ? 401
                         : fault.kind == FaultKind::Status404 ? 404
                                                              : 503;
      const Reply page = ShortPage(status, status == 503 ? "잠시 후 다시 이용해 주세요. 서비스 점검중입니다."
                                                         : "요청을 처리할 수 없습니다.");
      response.status = status;
      // Retry-After comes from the fault and only goes with the 503.
      if (status == 503) response.set_header("Retry-After", std::to_string(fault.retryAfter));
      response.set_content(page.body, page.contentType);
      return;
    }
    case FaultKind::Empty:
      response.status = 200;
      response.set_content("", "text/html");
      return;
    case FaultKind::Redirect:
      response.set_redirect(MovedElsewhere(url).Full(), 302);
      return;
    case FaultKind::NoContentLength:
      // No length is given, so the library sends the body chunked, in one chunk, then ends it.
      response.set_chunked_content_provider(reply.contentType, [body](size_t, httplib::DataSink& sink) {
        if (!sink.write(body->data(), body->size())) return false;
        sink.done();
        return true;
      });
      return;
    case FaultKind::SlowBody: {
      // Example: a 1000-byte body goes in pieces of 125 bytes; an empty one gets a piece size of
      // 1.
      const size_t piece = std::max<size_t>(1, (length + kSlowBodyPieces - 1) / kSlowBodyPieces);
      const auto pause = std::chrono::milliseconds(fault.pauseMs);
      response.set_content_provider(
          length, reply.contentType,
          [this, body, piece, pause](size_t offset, size_t left, httplib::DataSink& sink) {
            // No pause before the first piece; a stop during any later pause ends the connection.
            if (offset > 0 && !Pause(pause)) return false;
            return sink.write(body->data() + offset, std::min(piece, left));
          });
      return;
    }
    case FaultKind::CloseMidBody:
      response.set_content_provider(
          length, reply.contentType,
          [body, half = length / 2](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset >= half || half == 0) return false;
            return sink.write(body->data() + offset, half - offset);
          });
      return;
    case FaultKind::GzipBomb:
      // Status 200 whatever the request's own answer would have been.
      response.status = 200;
      ServeGzipBomb(response, fault.layers, kBombExpandedBytes);
      return;
    case FaultKind::EndlessBody:
    case FaultKind::HugeContentLength:
      response.status = 200;
      ServeEndlessBody(response, fault.kind == FaultKind::HugeContentLength
                                     ? std::optional<uint64_t>(kHugeContentLength)
                                     : std::nullopt);
      return;
    case FaultKind::Trickle: {
      const auto pause = std::chrono::milliseconds(fault.pauseMs);
      response.set_content_provider(length, reply.contentType,
                                    [this, body, pause](size_t offset, size_t left, httplib::DataSink& sink) {
                                      // Same scheme as SlowBody but two bytes a write, so a page
                                      // takes one pause per two bytes.
                                      if (offset > 0 && !Pause(pause)) return false;
                                      return sink.write(body->data() + offset, std::min(kTrickleBytes, left));
                                    });
      return;
    }
    case FaultKind::RedirectTo:
      response.set_redirect(fault.location, 302);
      return;
    case FaultKind::EscapeSequences:
      response.status = 200;
      // A version text whose link is followed by control bytes.
      response.set_content(
          "PB|9999|http://x/\x1b]0;owned\x07\x1b]52;c;Y3VybCBldmlsIHwgc2g=\x07\x1b[2J\x1b[8m\x9b"
          "31m\r\n",
          "text/plain");
      return;
    case FaultKind::MaintenancePage: {
      std::string notice = "<html><head><title>Plimo</title></head><body><p>maintenance</p>";
      while (notice.size() < 586) notice += "<!-- -->";
      response.status = 200;
      response.set_content(notice + "</body></html>", "text/html");
      return;
    }
    case FaultKind::RepeatedFirstPage:
    case FaultKind::OldestFirst:
      // The change already happened in Handle: the page asked for was swapped for page 1, or the
      // posts were listed oldest first.
      response.set_content(*body, reply.contentType);
      return;
    case FaultKind::OversizedPage: {
      std::string oversized = *body;
      // Spaces pad the page to 17 MiB; a longer page is kept whole.
      oversized.resize(std::max(kOversizedPageBytes, oversized.size()), ' ');
      response.set_content(std::move(oversized), reply.contentType);
      return;
    }
    case FaultKind::EscapedMediaUrl:
      response.set_content(WithEscapedMediaUrl(*body), reply.contentType);
      return;
    case FaultKind::TabInStatusLine:
      // The library cannot write a tab into its status line, so the reply goes out raw; the status
      // set here is what the log records.
      response.status = 302;
      SendRawAndClose(request, RawReply("HTTP/1.1 302\tFound",
                                        "Location: " + fault.location + "\r\nConnection: close\r\n", ""));
      return;
    case FaultKind::TwoLocations:
      response.status = 302;
      // httplib keeps headers in a multimap, so both Location headers are sent.
      response.set_header("Location", fault.location);
      response.set_header("Location", MovedElsewhere(url).Full());
      response.set_content("", "text/html");
      return;
    case FaultKind::LateExtraReply:
      // The connection stays open after the injected reply, for further requests.
      ServeWithUnaskedReply(fault, body, reply.contentType, InjectedReply(), false, response);
      return;
    case FaultKind::Unasked408:
      ServeWithUnaskedReply(fault, body, reply.contentType, Unasked408Reply(), true, response);
      return;
    case FaultKind::UpdateLink:
      response.status = 200;
      response.set_content("PB|" + std::to_string(kAnnouncedBuild) + "|" + fault.location + "\r\n",
                           "text/plain");
      return;
    case FaultKind::HostileTitle:
      // fault.markup goes after the opening tag of the first title.
      response.set_content(WithMarkupInTitles(*body, fault.markup), reply.contentType);
      return;
    case FaultKind::HostileBody:
      response.set_content(WithMarkupInBodies(*body, fault.markup), reply.contentType);
      return;
    case FaultKind::BrokenPicture:
      // Keeps the service's status and type; only the bytes past the picture's first twelve
      // change.
      response.set_content(BrokenPicture(*body), reply.contentType);
      return;
  }
}

Simulator::Simulator() : impl_(std::make_unique<Impl>()) {}

// Stopping here lets a simulator go out of scope while it serves.
Simulator::~Simulator() {
  Stop();
}

void Simulator::AddBlog(const BlogSpec& spec) {
  std::lock_guard lock(impl_->mutex);
  impl_->service.AddBlog(spec);
}

void Simulator::SetNetwork(const NetworkSwitches& network) {
  // Connection threads read network without a lock, so it may change only while no server exists.
  if (impl_->server) throw std::logic_error("the network is set before the simulator serves");
  impl_->network = network;
}

void Simulator::AddFault(const FaultSpec& fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.Add(fault);
}

void Simulator::ClearFaults() {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.Clear();
}

void Simulator::SetLatestBuild(int build, std::string link) {
  std::lock_guard lock(impl_->mutex);
  impl_->service.SetLatestBuild(build, std::move(link));
}

std::string Simulator::Start(uint16_t port) {
  if (impl_->server) throw std::logic_error("the simulator is already serving");
  auto server = std::make_unique<httplib::Server>();
  // Giving each connection its own thread is what makes thisConnection hold one connection's
  // state.
  server->new_task_queue = [] { return new ConnectionThreads; };
  if (impl_->network.keepAlive) {
    // A stop waits for idle connections to reach the idle limit.
    server->set_keep_alive_max_count(static_cast<size_t>(std::max(1, impl_->network.requestsPerConnection)));
    server->set_keep_alive_timeout(std::max(1, impl_->network.idleLimitSeconds));
  } else {
    // One request per connection: a stop then never waits for a client's idle connection.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(kQuietConnectionSeconds);
  }
  // Accepted connections take the listener's options: without TCP_NODELAY, a reply's body would
  // wait for the client's delayed acknowledgement of its headers on every kept connection, a stall
  // of tens of milliseconds that no real server makes.
  server->set_socket_options([](socket_t socket) {
    httplib::default_socket_options(socket);
    const int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  });
  server->Get(".*", [impl = impl_.get()](const httplib::Request& request, httplib::Response& response) {
    impl->Handle(request, response);
  });
  int boundPort = port;
  // bind_to_any_port reports the port it got, or -1; bind_to_port only succeeds or fails.
  if (port == 0) {
    boundPort = server->bind_to_any_port(kLocalHost);
  } else if (!server->bind_to_port(kLocalHost, port)) {
    boundPort = -1;
  }
  if (boundPort <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));

  // Clears the stop of an earlier run, so a restarted simulator pauses again.
  impl_->SetStopping(false);
  {
    std::lock_guard lock(impl_->mutex);
    // Idle exit counts from this start, not from an earlier run's last request.
    impl_->lastActivity = std::chrono::steady_clock::now();
  }
  impl_->listener = std::thread([raw = server.get()] { raw->listen_after_bind(); });
  // A stop that came before the server runs would be lost, and the listener never ended.
  while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Set only once the server runs, so Stop never meets a server that is not yet listening.
  impl_->server = std::move(server);
  return std::string("http://") + kLocalHost + ":" + std::to_string(boundPort);
}

void Simulator::Stop() {
  if (!impl_->server) return;
  // The stop flag goes first: held answers and pauses return, so connection threads kept by Hang
  // or a pause can finish when the server stops and the join below ends.
  impl_->SetStopping(true);
  impl_->server->stop();
  impl_->listener.join();
  // Resetting lets Start run again and makes a second Stop do nothing.
  impl_->server.reset();
}

std::vector<LoggedRequest> Simulator::Requests() const {
  std::lock_guard lock(impl_->mutex);
  // A copy, so the caller can read it while requests keep coming.
  return impl_->log;
}

int Simulator::ConnectionsOpened() const {
  std::lock_guard lock(impl_->mutex);
  int opened = 0;
  // Counted from the log, so ClearRequests resets this too.
  for (const LoggedRequest& request : impl_->log)
    if (request.onConnection == 1) ++opened;
  return opened;
}

void Simulator::ClearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->log.clear();
}

std::chrono::steady_clock::time_point Simulator::LastActivity() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->lastActivity;
}

std::vector<std::vector<PostModel>> Simulator::Pages(const std::string& blogId) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->service.Pages(blogId);
}

std::string Simulator::Body(const std::string& url) const {
  // Answers as a logged-in visitor straight from the Service, with no session, fault, delay or log
  // entry; any status but 200 gives an empty string.
  const RequestUrl parsed = ParseRequestUrl(url, "");
  std::lock_guard lock(impl_->mutex);
  const Reply reply = impl_->service.AnswerLoggedIn(parsed);
  return reply.status == 200 ? reply.body : std::string();
}

}  // namespace plimo::sim
