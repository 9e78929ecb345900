// The connections each thread keeps open between its requests, so that a run's next request to a
// host it has just asked goes over the same connection instead of a new one.
#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

typedef void CURLM;

namespace plimo {

// One libcurl request stack per thread, whose connection cache outlives the requests run on it.
// A thread's stack is used by that thread only: libcurl's connection cache is not safe for threads
// that run at once. Its connections close when the thread ends or when this object goes.
class KeptConnections : public std::enable_shared_from_this<KeptConnections> {
 public:
  KeptConnections() = default;
  ~KeptConnections();
  KeptConnections(const KeptConnections&) = delete;
  KeptConnections& operator=(const KeptConnections&) = delete;

  // The calling thread's stack, made on its first request; null when libcurl cannot make one.
  CURLM* OfThisThread();
  // Closes the connections of a thread that has ended.
  void Forget(std::thread::id thread);

 private:
  struct StackCloser {
    void operator()(CURLM* stack) const;
  };
  using Stack = std::unique_ptr<CURLM, StackCloser>;

  std::mutex mutex_;
  std::unordered_map<std::thread::id, Stack> stacks_;
};

}  // namespace plimo
