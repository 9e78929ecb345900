// Fetching a page as text in memory.
#pragma once

#include <stop_token>

#include "net/internet_session.hpp"
#include "text/expected.hpp"
#include "text/text.hpp"

namespace plimo {

struct RunSettings;

// Why a request brought no whole reply.
enum class FetchFailure {
  None,          // a whole reply arrived, whatever its status
  NoConnection,  // neither the server nor the proxy could be reached, or the request never went out
  NoAnswer,      // no answer within the bounds
  BrokenOff,     // the reply began but did not end
  TooLarge,      // the body went past the settings' page bound
};

// What a caller may want to know of the reply beyond its body; when no whole reply came, why.
struct FetchReply {
  long status = 0;              // HTTP status of the final reply; 0 when none arrived
  int retryAfterSeconds = -1;   // the Retry-After header in seconds; -1 when absent
  FetchFailure failure = FetchFailure::None;
};

// The body with every CR removed and every line, the last included, ended by CR LF; the empty
// body stays empty.
Text NormaliseLineEnds(const Text& body);

// A reply that arrived whole, whatever its status.
struct FetchedPage {
  Text text;  // the body with every CR removed and every line, the last included, ended by CR LF
  FetchReply reply;
};

// The reply to a GET of url. Fails, with the reply's failure set, when the URL has no scheme, is no
// permitted target, cannot be opened, the body breaks off half-way, outgrows the settings' page
// bound or deadline, a redirect leads elsewhere, or a stop is requested. The status is not looked
// at: an error page is a page.
Expected<FetchedPage, FetchReply> FetchPage(const InternetSession& session, const Text& url,
                                            const RunSettings& settings, std::stop_token stop = {});

// What came of a fetch, whether or not a page arrived.
inline const FetchReply& ReplyOf(const Expected<FetchedPage, FetchReply>& fetched) {
  return fetched ? fetched->reply : fetched.error();
}

}  // namespace plimo
