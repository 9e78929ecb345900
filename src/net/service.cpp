/*
 * Builds the URLs the program asks of the service and decides which hosts count as the service's.
 * Every URL is plain http on a host given by a build-time macro. IsServiceHost is the host test
 * used by the permitted-target rule.
 */
#include "net/service.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "text/percent_encoding.hpp"

namespace plimo {
namespace {

Text BlogUrl(const Text& pathAndQuery) {
  return Text("http://") + BLOG_HOST + pathAndQuery;
}

// The service reads its query as percent-encoded code page 949; a password holding '&', '#',
// '%', '+' or a blank would otherwise send something else, or other parameters.
Text QueryValue(const Text& value) {
  return PercentEncoded(value, IsUnreservedInUrls);
}

}  // namespace

// Lowered first, so hosts match whatever their letter case.
bool IsServiceHost(std::string_view host) {
  std::string lower(host);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char byte) { return static_cast<char>(std::tolower(byte)); });
  const std::string_view fileDomain = FILE_DOMAIN;
  // A host matches when it ends with FILE_DOMAIN, equals FILE_DOMAIN without its first character,
  // or equals UPDATE_HOST.
  const bool underFileDomain =
      lower.size() >= fileDomain.size() &&
      lower.compare(lower.size() - fileDomain.size(), fileDomain.size(), fileDomain) == 0;
  return lower == fileDomain.substr(1) || underFileDomain || lower == UPDATE_HOST;
}

// Only the login's query values are percent-encoded; blog ids and post numbers go into the other
// URLs as given.
Text LoginUrl(const Text& blogId, const Text& password, const std::optional<Text>& overseasName) {
  Text url = Text("http://") + LOGIN_HOST +
             Format("/pidlogin.login?id=%s&pw=%s", QueryValue(blogId), QueryValue(password));
  // The overseas name is added only when the caller gives one.
  if (overseasName) url += "&u_name=" + QueryValue(*overseasName);
  return url;
}

Text BlogMainUrl(const Text& blogId) {
  return BlogUrl(Format("/PBlogMain.plm?blogId=%s", blogId));
}

Text ListPageUrl(const Text& blogId, int page) {
  return BlogUrl(Format("/PostList.plm?blogId=%s&currentPage=%d&categoryNo=0&viewdate=", blogId, page));
}

Text HomePageUrl(const Text& blogId) {
  return BlogUrl("/" + blogId + ".do");
}

Text CommentListUrl(const Text& blogId, CommentListKind kind, int listNumber, const Text& postNumber) {
  // Both kinds share the same query; only the page path differs.
  const Text path = kind == CommentListKind::Comments
                        ? "/PostCommentMain.plm?blogId=%s&fno=%d&logNo=%s&skinId=&skinType="
                        : "/PostRelayList.plm?blogId=%s&fno=%d&logNo=%s&skinId=&skinType=";
  return BlogUrl(Format(path, blogId, listNumber, postNumber));
}

Text VersionTextUrl() {
  return Text("http://") + UPDATE_HOST + "/vudidiv/version.txt";
}

Text UnregisteredBlogMarker() {
  return Text("http://") + IMAGE_HOST + "/imgs/error_01.gif";
}

Text EndOfListMarker() {
  return Text("http://") + IMAGE_HOST + "/pblog/txt_open.gif";
}

}  // namespace plimo
