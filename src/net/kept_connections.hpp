// The connections each thread keeps open between its requests, so that a run's next request to a
// host it has just asked goes over the same connection instead of a new one.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

typedef void CURL;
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
  // Asked right before each request, while every connection it keeps is idle: when anything
  // arrived on one of them unasked (bytes, the server's close, an error), all are closed and a new
  // stack made. libcurl takes a connection with bytes waiting for a live one, and would read them
  // as the answer to its next request.
  CURLM* OfThisThread();
  // Lets the calling thread's stack know the sockets of the request's connections; the request
  // runs on this thread.
  void WatchSockets(CURL* request);
  // Closes the connections of a thread that has ended.
  void Forget(std::thread::id thread);

 private:
  struct StackCloser {
    void operator()(CURLM* stack) const;
  };
  using Stack = std::unique_ptr<CURLM, StackCloser>;
  struct OfOneThread {
    // Before the stack, whose cleanup closes them.
    std::set<int> sockets;
    Stack stack;
  };

  OfOneThread& ThisThreads();

  std::mutex mutex_;
  std::unordered_map<std::thread::id, std::unique_ptr<OfOneThread>> threads_;
};

}  // namespace plimo
