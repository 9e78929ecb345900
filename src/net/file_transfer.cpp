#include "net/file_transfer.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "net/followed_request.hpp"
#include "net/low_speed_bound.hpp"
#include "net/permitted_target.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

class Transfer final : public ReplyReceiver {
 public:
  Transfer(const Text& localPath, const RunSettings& settings, std::stop_token stop,
           const TransferProgress& progress)
      : localPath_(localPath),
        settings_(settings),
        stop_(std::move(stop)),
        progress_(progress),
        lowSpeed_(settings) {}

  TransferEnd Run(const InternetSession& session, const Text& requestUrl);

  bool Answered(const ReplyHeaders& headers) override;
  bool Body(const char* bytes, size_t size) override;
  bool Look() override;

 private:
  bool StopRequested() const { return stop_.stop_requested(); }
  // Writes the first count pending bytes; false (with end_ set) when the transfer must end.
  bool WritePiece(size_t count);
  int Percent() const;
  TransferEnd Finish();
  TransferEnd EndOfFailedRequest(CURLcode result) const;

  const Text& localPath_;
  const RunSettings& settings_;
  std::stop_token stop_;
  const TransferProgress& progress_;

  std::chrono::steady_clock::time_point start_;
  std::optional<uint64_t> contentLength_;
  bool answered_ = false;
  std::unique_ptr<PendingFile> file_;
  std::string pending_;
  uint64_t arrived_ = 0;
  uint64_t received_ = 0;
  uint64_t largestFile_ = 0;
  LowSpeedBound lowSpeed_;
  // Set by a callback that ends the transfer, so that the reason survives libcurl's own code.
  std::optional<TransferEnd> end_;
};

TransferEnd Transfer::Run(const InternetSession& session, const Text& requestUrl) {
  progress_.requesting();
  start_ = std::chrono::steady_clock::now();
  FollowedRequest request(session, settings_, *this);
  // The file is saved as served, so the Content-Length counts the bytes that are written.
  const RequestEnd end = request.Run(requestUrl, settings_.fileDeadline, false);
  if (end_) return *end_;
  switch (end) {
    case RequestEnd::Done:
      break;
    case RequestEnd::Refused:
      return TransferEnd::Refused;
    case RequestEnd::Ambiguous:
    case RequestEnd::TooManyRedirects:
      return TransferEnd::NoStatus;
  }
  const auto result = static_cast<CURLcode>(request.Result());
  if (result != CURLE_OK) return EndOfFailedRequest(result);
  return Finish();
}

bool Transfer::Answered(const ReplyHeaders& headers) {
  answered_ = true;
  // 401 and 407 count as failures too: an empty file in their place would be taken for the
  // picture by every later run, which skips files that are present.
  if (headers.Status() != 200) {
    end_ = TransferEnd::BadStatus;
    return false;
  }
  contentLength_ = headers.ContentLength();
  file_ = PendingFile::Create(localPath_);
  if (!file_) {
    end_ = TransferEnd::CannotCreate;
    return false;
  }
  // A file that would leave the disk full is no more use than one cut short.
  largestFile_ = std::min(settings_.largestFileBytes, FreeSpaceBeside(localPath_).value_or(UINT64_MAX));
  lowSpeed_.Start(std::chrono::steady_clock::now());
  progress_.receiving();
  return true;
}

bool Transfer::Body(const char* bytes, size_t size) {
  pending_.append(bytes, size);
  arrived_ += size;
  while (pending_.size() >= kTransferPieceBytes)
    if (!WritePiece(kTransferPieceBytes)) return false;
  return true;
}

bool Transfer::Look() {
  if (StopRequested()) {
    end_ = answered_ ? TransferEnd::StoppedOrReadFailed : TransferEnd::StoppedBeforeAnswer;
    return false;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!answered_ && now - start_ >= settings_.answerBound) {
    end_ = TransferEnd::NoAnswer;
    return false;
  }
  if (file_ && !lowSpeed_.Holds(now, arrived_)) {
    end_ = TransferEnd::Overdue;
    return false;
  }
  return true;
}

bool Transfer::WritePiece(size_t count) {
  if (StopRequested()) {
    end_ = TransferEnd::StoppedOrReadFailed;
    return false;
  }
  if (count > largestFile_ - received_) {
    end_ = TransferEnd::TooLarge;
    return false;
  }
  if (!file_->Write(pending_.data(), count)) {
    end_ = TransferEnd::CannotWrite;
    return false;
  }
  pending_.erase(0, count);
  received_ += count;
  progress_.piecePercent(Percent());
  return true;
}

int Transfer::Percent() const {
  // Without a length there is nothing to divide by: 0 % until the body is complete.
  if (!contentLength_ || *contentLength_ == 0) return 0;
  return static_cast<int>(static_cast<double>(received_) * 100.0 / static_cast<double>(*contentLength_));
}

TransferEnd Transfer::Finish() {
  if (!file_) return TransferEnd::NoStatus;
  if (!pending_.empty() && !WritePiece(pending_.size())) return *end_;
  if (StopRequested()) return TransferEnd::StoppedOrReadFailed;
  // A present file is never fetched again, so an empty reply, far more often a fault of the moment
  // than an empty picture, is not kept: the next run asks again.
  if (received_ == 0) return TransferEnd::StoppedOrReadFailed;
  if (!contentLength_ || *contentLength_ == 0) progress_.piecePercent(100);
  return file_->Commit() ? TransferEnd::Complete : TransferEnd::CannotWrite;
}

TransferEnd Transfer::EndOfFailedRequest(CURLcode result) const {
  if (answered_)
    return result == CURLE_OPERATION_TIMEDOUT ? TransferEnd::Overdue : TransferEnd::StoppedOrReadFailed;
  switch (result) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return TransferEnd::NoConnection;
    // Our own bounds are longer than the answer's, but a caller may have set them shorter.
    case CURLE_OPERATION_TIMEDOUT:
      return TransferEnd::NoAnswer;
    case CURLE_OUT_OF_MEMORY:
    case CURLE_FAILED_INIT:
      return TransferEnd::NoRequest;
    default:
      return TransferEnd::NoStatus;
  }
}

}  // namespace

TransferEnd TransferFile(const InternetSession& session, const Text& requestUrl, const Text& localPath,
                         const RunSettings& settings, std::stop_token stop,
                         const TransferProgress& progress) {
  if (!IsPermittedTarget(requestUrl)) return TransferEnd::Refused;
  return Transfer(localPath, settings, std::move(stop), progress).Run(session, requestUrl);
}

}  // namespace plimo
