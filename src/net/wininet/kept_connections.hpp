// The connections each thread keeps to each host for the run. WinINet hands the socket of a request
// that was read to its end on to the next request to the same server.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "net/internet_session.hpp"
#include "net/run_settings.hpp"
#include "text/text.hpp"

namespace plimo::wininet {

// A connection is used by the thread that made it only, so no two requests run on it at once.
// Those of a thread that has ended are closed when another thread next asks for one; the rest when
// this object goes.
class KeptConnections {
 public:
  explicit KeptConnections(HINTERNET internet) : internet_(internet) {}
  KeptConnections(const KeptConnections&) = delete;
  KeptConnections& operator=(const KeptConnections&) = delete;

  // The calling thread's connection to host and port, made with the bounds of settings on its first
  // request there; null when WinINet cannot make one.
  HINTERNET OfThisThread(const Text& host, INTERNET_PORT port, const RunSettings& settings);

 private:
  struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
  };
  struct Kept {
    InternetSession::Handle connection;
    // Signalled once the thread has ended; a later thread may then come with the same id.
    std::unique_ptr<void, HandleCloser> thread;
  };
  using Key = std::tuple<DWORD, Text, INTERNET_PORT>;

  void CloseThoseOfEndedThreads();

  HINTERNET internet_;
  std::mutex mutex_;
  std::map<Key, Kept> connections_;
};

}  // namespace plimo::wininet
