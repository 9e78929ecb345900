#include "net/kept_connections.hpp"

#include <curl/curl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace plimo {
namespace {

// Room for every host of the service a run asks in turn (the blog, its file hosts, the login);
// through a proxy they all share one connection anyway.
constexpr long kConnectionsPerThread = 16;

// At its end a thread closes what it kept in every session still there; one that is gone took the
// thread's connections with it.
class ThreadEnd {
 public:
  ~ThreadEnd() {
    for (const std::weak_ptr<KeptConnections>& owner : owners_)
      if (const std::shared_ptr<KeptConnections> connections = owner.lock())
        connections->Forget(std::this_thread::get_id());
  }
  // A long-lived thread sees many sessions come and go; only those still there are remembered.
  void Add(std::weak_ptr<KeptConnections> owner) {
    std::erase_if(owners_, [](const std::weak_ptr<KeptConnections>& kept) { return kept.expired(); });
    owners_.push_back(std::move(owner));
  }

 private:
  std::vector<std::weak_ptr<KeptConnections>> owners_;
};

thread_local ThreadEnd threadEnd;

curl_socket_t OpenSocket(void* sockets, curlsocktype, curl_sockaddr* address) {
  const curl_socket_t socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (socket != CURL_SOCKET_BAD) static_cast<std::set<int>*>(sockets)->insert(socket);
  return socket;
}

int CloseSocket(void* sockets, curl_socket_t socket) {
  static_cast<std::set<int>*>(sockets)->erase(socket);
  return ::close(socket);
}

// Whether any of the idle sockets is readable: bytes nobody asked for, the peer's close, an error.
bool AnythingArrived(const std::set<int>& sockets) {
  std::vector<pollfd> watched;
  for (const int socket : sockets) watched.push_back({socket, POLLIN, 0});
  return !watched.empty() && ::poll(watched.data(), watched.size(), 0) > 0;
}

}  // namespace

void KeptConnections::StackCloser::operator()(CURLM* stack) const {
  curl_multi_cleanup(stack);
}

KeptConnections::~KeptConnections() = default;

KeptConnections::OfOneThread& KeptConnections::ThisThreads() {
  const std::thread::id thread = std::this_thread::get_id();
  std::lock_guard lock(mutex_);
  std::unique_ptr<OfOneThread>& mine = threads_[thread];
  if (!mine) {
    mine = std::make_unique<OfOneThread>();
    threadEnd.Add(weak_from_this());
  }
  return *mine;
}

CURLM* KeptConnections::OfThisThread() {
  // Only this thread touches its own entry; the lock guards the map.
  OfOneThread& mine = ThisThreads();
  if (mine.stack && AnythingArrived(mine.sockets)) mine.stack.reset();
  if (!mine.stack) {
    mine.stack.reset(curl_multi_init());
    if (mine.stack) curl_multi_setopt(mine.stack.get(), CURLMOPT_MAXCONNECTS, kConnectionsPerThread);
  }
  return mine.stack.get();
}

void KeptConnections::WatchSockets(CURL* request) {
  std::set<int>* sockets = &ThisThreads().sockets;
  curl_easy_setopt(request, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
  curl_easy_setopt(request, CURLOPT_OPENSOCKETDATA, sockets);
  curl_easy_setopt(request, CURLOPT_CLOSESOCKETFUNCTION, &CloseSocket);
  curl_easy_setopt(request, CURLOPT_CLOSESOCKETDATA, sockets);
}

void KeptConnections::Forget(std::thread::id thread) {
  // Closing connections may take a while; other threads need not wait for it.
  std::unique_ptr<OfOneThread> closing;
  {
    std::lock_guard lock(mutex_);
    const auto kept = threads_.find(thread);
    if (kept == threads_.end()) return;
    closing = std::move(kept->second);
    threads_.erase(kept);
  }
}

}  // namespace plimo
