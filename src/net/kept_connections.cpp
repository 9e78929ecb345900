#include "net/kept_connections.hpp"

#include <curl/curl.h>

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

}  // namespace

void KeptConnections::StackCloser::operator()(CURLM* stack) const {
  curl_multi_cleanup(stack);
}

KeptConnections::~KeptConnections() = default;

CURLM* KeptConnections::OfThisThread() {
  const std::thread::id thread = std::this_thread::get_id();
  std::lock_guard lock(mutex_);
  if (const auto kept = stacks_.find(thread); kept != stacks_.end()) return kept->second.get();
  Stack stack(curl_multi_init());
  if (!stack) return nullptr;
  curl_multi_setopt(stack.get(), CURLMOPT_MAXCONNECTS, kConnectionsPerThread);
  threadEnd.Add(weak_from_this());
  return stacks_.emplace(thread, std::move(stack)).first->second.get();
}

void KeptConnections::Forget(std::thread::id thread) {
  // Closing connections may take a while; other threads need not wait for it.
  Stack closing;
  {
    std::lock_guard lock(mutex_);
    const auto kept = stacks_.find(thread);
    if (kept == stacks_.end()) return;
    closing = std::move(kept->second);
    stacks_.erase(kept);
  }
}

}  // namespace plimo
