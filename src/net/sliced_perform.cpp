#include "net/sliced_perform.hpp"

#include <curl/curl.h>

namespace plimo {
namespace {

// The request on the stack for as long as it runs: the plain blocking call would let a second or
// more pass between two looks of the progress callback while the server is silent.
class RequestOnStack {
 public:
  RequestOnStack(CURLM* stack, CURL* request) : stack_(stack), request_(request) {
    added_ = stack_ && curl_multi_add_handle(stack_, request_) == CURLM_OK;
  }
  ~RequestOnStack() {
    if (added_) curl_multi_remove_handle(stack_, request_);
  }
  RequestOnStack(const RequestOnStack&) = delete;
  RequestOnStack& operator=(const RequestOnStack&) = delete;

  bool ready() const { return added_; }

 private:
  CURLM* stack_;
  CURL* request_;
  bool added_ = false;
};

}  // namespace

int PerformInSlices(CURLM* connections, CURL* request, std::chrono::milliseconds slice) {
  RequestOnStack running(connections, request);
  if (!running.ready()) return CURLE_FAILED_INIT;
  int active = 1;
  while (active > 0) {
    if (curl_multi_perform(connections, &active) != CURLM_OK) return CURLE_FAILED_INIT;
    if (active > 0 &&
        curl_multi_poll(connections, nullptr, 0, static_cast<int>(slice.count()), nullptr) != CURLM_OK)
      return CURLE_FAILED_INIT;
  }
  int queued = 0;
  CURLcode result = CURLE_FAILED_INIT;
  // Every message is read, so none of this request is left for the next one on the stack.
  while (CURLMsg* message = curl_multi_info_read(connections, &queued))
    if (message->msg == CURLMSG_DONE && message->easy_handle == request) result = message->data.result;
  return result;
}

}  // namespace plimo
