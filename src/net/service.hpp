// The service as the program knows it: its hosts, every address the program asks for, and the
// markers by which it tells its answers apart (what the blog's own pages write around posts and
// titles is blog/page_markers.hpp, where its media come from blog/media_origins.hpp). How a page of the service is recognised is answered here.
#pragma once

#include <optional>
#include <string_view>

#include "text/text.hpp"

namespace plimo {

// Hosts and prefixes. Nothing resolves them in tests or the demo: http_proxy points every request
// at the local simulator.
inline constexpr const char* BLOG_HOST = "blog.plimo.kr";
inline constexpr const char* IMAGE_HOST = "img.plimo.kr";
inline constexpr const char* ITEM_IMAGE_HOST = "item.plimo.kr";
inline constexpr const char* LOGIN_HOST = "id.plimo.kr";
inline constexpr const char* FILE_DOMAIN = ".plimo.kr";
inline constexpr const char* UPDATE_HOST = "www.quelm.kr";
inline constexpr const char* DEV_BLOG_URL = "http://blog.plimo.kr/quelm";

// Whether the program may send a request to this host: the service's own (plimo.kr and every host
// under it) and the update host, in any letter case. A redirect elsewhere is not followed.
bool IsServiceHost(std::string_view host);

// Addresses. Values from the user are percent-encoded here; the blog ID of the other addresses is
// one the login accepted.
Text LoginUrl(const Text& blogId, const Text& password, const std::optional<Text>& overseasName);
Text BlogMainUrl(const Text& blogId);
Text ListPageUrl(const Text& blogId, int page);
Text HomePageUrl(const Text& blogId);
// Which of a post's lists a link opens. A page may give any number; it is kept as given, for it
// names the saved file, and every number but that of comments opens the relay list.
enum class CommentListKind : int { Comments = 1, Relays = 2 };
Text CommentListUrl(const Text& blogId, CommentListKind kind, int listNumber, const Text& postNumber);
Text VersionTextUrl();

// The login's answer holds it only when the login succeeded.
inline constexpr const char* kLoggedInMarker = "btn_logout01.gif";
// The blog main page gives its post count in brackets right after it; only a blog that exists has it.
inline constexpr const char* kPostCountMarker = "class=\"num cm-col1\">(";
// The whole URL of an image that a list page shows: list page 1 of an unregistered blog, and any
// list page past the last page of posts.
Text UnregisteredBlogMarker();
Text EndOfListMarker();

}  // namespace plimo
