#include "net/file_transfer.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>

#include "net/low_speed_bound.hpp"
#include "net/permitted_target.hpp"
#include "net/wininet/exchange.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

using Clock = std::chrono::steady_clock;

TransferEnd EndWithoutReply(wininet::ExchangeEnd end) {
  switch (end) {
    case wininet::ExchangeEnd::NoConnection:
      return TransferEnd::NoConnection;
    case wininet::ExchangeEnd::NoAnswer:
      return TransferEnd::NoAnswer;
    case wininet::ExchangeEnd::Refused:
      return TransferEnd::Refused;
    case wininet::ExchangeEnd::Stopped:
      return TransferEnd::StoppedBeforeAnswer;
    case wininet::ExchangeEnd::Ambiguous:
      return TransferEnd::NoStatus;
    default:
      return TransferEnd::NoStatus;
  }
}

int Percent(uint64_t received, const std::optional<uint64_t>& length) {
  // Without a length there is nothing to divide by: 0 % until the body is complete.
  if (!length || *length == 0) return 0;
  return static_cast<int>(static_cast<double>(received) * 100.0 / static_cast<double>(*length));
}

// Moves the body of a 200 reply into the pending file; the file takes its name only when the body
// is whole. WinINet ends a body that was cut short as if it were complete, so the bytes are
// counted against the announced length.
TransferEnd ReceiveBody(const wininet::Exchange& exchange, PendingFile& file, uint64_t largestFile,
                        const RunSettings& settings, Clock::time_point start, const std::stop_token& stop,
                        const TransferProgress& progress) {
  std::array<char, kTransferPieceBytes> piece;
  uint64_t received = 0;
  LowSpeedBound lowSpeed(settings);
  lowSpeed.Start(Clock::now());
  for (;;) {
    if (stop.stop_requested()) return TransferEnd::StoppedOrReadFailed;
    const Clock::time_point now = Clock::now();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(settings.fileDeadline - (now - start));
    if (left.count() <= 0 || !lowSpeed.Holds(now, received)) return TransferEnd::Overdue;
    // Each read returns with what has arrived, so a trickle is judged as it comes; a silent server
    // is the stall bound's.
    size_t read = 0;
    switch (
        wininet::ReadPiece(exchange, piece.data(), piece.size(), std::min(left, settings.stallBound), read)) {
      case wininet::PieceEnd::Failed:
        return Clock::now() - start >= settings.fileDeadline ? TransferEnd::Overdue
                                                             : TransferEnd::StoppedOrReadFailed;
      case wininet::PieceEnd::BodyEnd:
        // A present file is never fetched again, so an empty reply, far more often a fault of the
        // moment than an empty picture, is not kept: the next run asks again.
        if (received == 0) return TransferEnd::StoppedOrReadFailed;
        if (exchange.contentLength && *exchange.contentLength != received)
          return TransferEnd::StoppedOrReadFailed;
        if (!exchange.contentLength || *exchange.contentLength == 0) progress.piecePercent(100);
        return file.Commit() ? TransferEnd::Complete : TransferEnd::CannotWrite;
      case wininet::PieceEnd::Piece:
        if (read > largestFile - received) return TransferEnd::TooLarge;
        if (!file.Write(piece.data(), read)) return TransferEnd::CannotWrite;
        received += read;
        progress.piecePercent(Percent(received, exchange.contentLength));
        break;
    }
  }
}

// The reply, and its body into the file at localPath when it is a 200.
TransferEnd ReceiveFile(const wininet::Exchange& exchange, const Text& localPath, const RunSettings& settings,
                        Clock::time_point start, const std::stop_token& stop,
                        const TransferProgress& progress) {
  if (exchange.end != wininet::ExchangeEnd::Answered) return EndWithoutReply(exchange.end);
  // 401 and 407 count as failures too: an empty file in their place would be taken for the
  // picture by every later run, which skips files that are present.
  if (exchange.status != 200) return TransferEnd::BadStatus;
  std::unique_ptr<PendingFile> file = PendingFile::Create(localPath);
  if (!file) return TransferEnd::CannotCreate;
  // A file that would leave the disk full is no more use than one cut short.
  const uint64_t largestFile =
      std::min(settings.largestFileBytes, FreeSpaceBeside(localPath).value_or(UINT64_MAX));
  progress.receiving();
  return ReceiveBody(exchange, *file, largestFile, settings, start, stop, progress);
}

}  // namespace

TransferEnd TransferFile(const InternetSession& session, const Text& requestUrl, const Text& localPath,
                         const RunSettings& settings, std::stop_token stop,
                         const TransferProgress& progress) {
  if (!IsPermittedTarget(requestUrl)) return TransferEnd::Refused;
  progress.requesting();
  const Clock::time_point start = Clock::now();
  wininet::Exchange exchange = wininet::Send(session, requestUrl, settings,
                                             std::min(settings.answerBound, settings.fileDeadline), stop);
  const TransferEnd end = ReceiveFile(exchange, localPath, settings, start, stop, progress);
  if (end != TransferEnd::Complete) wininet::LetGo(exchange);
  return end;
}

}  // namespace plimo
