// One file's transfer: the bounded wait for the server's answer, the stop, and the body moved
// in pieces into a file that takes its final name only when the body is complete.
#pragma once

#include <functional>
#include <stop_token>

#include "net/internet_session.hpp"
#include "net/run_settings.hpp"
#include "text/text.hpp"

namespace plimo {

// How a transfer ended: Complete, or why the file is not there.
enum class TransferEnd {
  Complete,
  NoRequest,     // the request could not be set up
  NoConnection,  // neither the server nor the proxy could be reached
  NoStatus,      // whatever came back was no readable reply
  BadStatus,     // the final reply was not 200
  CannotCreate,  // the local file could not be created
  StoppedBeforeAnswer,
  NoAnswer,             // no answer within the bound
  StoppedOrReadFailed,  // a stop, or a body that broke off
  CannotWrite,
  TooLarge,  // the body outgrew the bound on a file or the free space of the disk
  Overdue,   // the body was still arriving at the deadline
  Refused,   // the URL, or a redirect, leads somewhere other than the service
};

// What the transfer tells its caller as it goes.
struct TransferProgress {
  std::function<void()> requesting;       // the request is about to go out
  std::function<void()> receiving;        // a 200 reply arrived and the local file is open
  std::function<void(int)> piecePercent;  // after each piece written
};

// Bodies move in pieces of this size; each is checked against the stop and reported.
inline constexpr size_t kTransferPieceBytes = 1024;

// requestUrl is ready for the request line (RequestUrl). Nothing partial ever carries localPath.
[[nodiscard]] TransferEnd TransferFile(const InternetSession& session, const Text& requestUrl,
                                       const Text& localPath, const RunSettings& settings,
                                       std::stop_token stop, const TransferProgress& progress);

}  // namespace plimo
