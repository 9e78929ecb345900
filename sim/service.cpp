/*
 * Answers one request at a time as the blog service would, with no sockets involved. The login
 * host checks a blog's password and issues a session cookie kept only in memory; the blog host and
 * the numbered file hosts refuse visitors without such a cookie, and the other hosts answer
 * anyone. Blog pages are rendered from blogs generated by AddBlog, pictures only for URLs
 * registered as media when a blog was added or among the fixed service images, and the version
 * text from SetLatestBuild. Nothing is generated on demand, so a blog must be added before
 * requests for it arrive.
 */
#include "sim/service.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/codepage.hpp"
#include "sim/blog_pages.hpp"
#include "sim/comment_lists.hpp"
#include "sim/hosts.hpp"
#include "sim/page_writer.hpp"
#include "sim/pictures.hpp"
#include "sim/random.hpp"

namespace plimo::sim {
namespace {

// Pages written by PageWriter's Cp949Page go out under this label.
constexpr const char* kHtml = "text/html; charset=euc-kr";

// Blog ids are matched without regard to case: the blogs_ keys and every lookup both go through
// this.
std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& byte : lower) byte = static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
  return lower;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// "blogfiles3.plimo.kr", "mfiles12.plimo.kr": a family name, a number, the file domain.
bool IsFileHost(std::string_view host) {
  // Example: "blogfiles3.plimo.kr" leaves "blogfiles3", family "blogfiles" and number "3", so it
  // is a file host; "blogfiles.plimo.kr" has no number and "blogfiles3a.plimo.kr" has a non-digit,
  // so neither is.
  if (!EndsWith(host, FILE_DOMAIN)) return false;
  std::string_view name = host.substr(0, host.size() - std::string_view(FILE_DOMAIN).size());
  constexpr size_t schemeLength = std::string_view("http://").size();
  for (const std::string_view family : {std::string_view(BLOGFILES_PREFIX).substr(schemeLength),
                                        std::string_view(MFILES_PREFIX).substr(schemeLength)}) {
    if (!StartsWith(name, family)) continue;
    const std::string_view number = name.substr(family.size());
    if (number.empty()) return false;
    for (const char digit : number) {
      if (!std::isdigit(static_cast<unsigned char>(digit))) return false;
    }
    return true;
  }
  return false;
}

Reply HtmlReply(int status, std::string body) {
  return {status, kHtml, std::move(body), {}};
}

std::string LoginPage(std::string_view messageUtf8, std::string_view buttonImage) {
  PageWriter page;
  page.Line("<html>").Line("<head>");
  page.Line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\">");
  page.Line("<title>Plimo 로그인</title>").Line("</head>").Line("<body>");
  page << "<p>" << messageUtf8 << "</p><img src=\"http://" << IMAGE_HOST << "/imgs/" << buttonImage
       << "\" alt=\"\">";
  page.Line().Line("</body>").Line("</html>");
  return page.Cp949Page();
}

// A missing currentPage means page 1; text that is not a number gives atoi's 0.
int PageNumber(const RequestUrl& url) {
  const std::optional<std::string> value = QueryValue(url.query, "currentPage");
  return value ? std::atoi(value->c_str()) : 1;
}

// The service's fixed images; the emoticons and avicons come with the blogs that use them.
const char* const kFixedImages[] = {
    "/imgs/bg_dot.gif",       "/imgs/bg_dot01.gif",       "/imgs/ico_disk.gif",
    "/imgs/ico_n.gif",        "/imgs/btn_addmypaper.gif", "/imgs/error_01.gif",
    "/imgs/btn_logout01.gif", "/imgs/btn_login01.gif",    "/pblog/txt_open.gif",
};

}  // namespace

Reply ShortPage(int status, std::string_view messageUtf8) {
  PageWriter page;
  page.Line("<html>").Line(
      "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\"></head>");
  page << "<body><p>" << messageUtf8 << "</p></body>";
  page.Line().Line("</html>");
  return HtmlReply(status, page.Cp949Page());
}

// The fixed service images are registered as media up front, so Picture serves them even with no
// blog added.
Service::Service() : latestLink_(DEV_BLOG_URL) {
  for (const char* path : kFixedImages) media_.insert(std::string("http://") + IMAGE_HOST + path);
}

void Service::AddBlog(const BlogSpec& spec) {
  // Example: adding "Demo" stores the blog under "demo" and replaces an earlier blog of that id in
  // any case; media_ is only ever added to, so a replaced blog's pictures still answer.
  GeneratedBlog blog = GenerateBlog(spec);
  for (std::string& url : blog.MediaUrls()) media_.insert(std::move(url));
  blogs_.insert_or_assign(LowerCase(spec.id), std::move(blog));
}

void Service::SetLatestBuild(int build, std::string link) {
  latestBuild_ = build;
  latestLink_ = std::move(link);
}

// Login answers without a session; the image, item image and update hosts need none either, and an
// unknown host gets AnswerLoggedIn's 502.
Reply Service::Answer(const RequestUrl& url, std::string_view cookieHeader, ListOrder order) {
  if (url.host == LOGIN_HOST) return Login(url);
  const bool needsSession = url.host == BLOG_HOST || IsFileHost(url.host);
  if (needsSession && !HasSession(cookieHeader)) return ShortPage(403, "로그인이 필요한 서비스입니다.");
  return AnswerLoggedIn(url, order);
}

Reply Service::AnswerLoggedIn(const RequestUrl& url, ListOrder order) const {
  if (url.host == BLOG_HOST) return BlogPage(url, order);
  if (url.host == IMAGE_HOST || url.host == ITEM_IMAGE_HOST || IsFileHost(url.host)) return Picture(url);
  if (url.host == UPDATE_HOST) return VersionText(url);
  return ShortPage(502, "This proxy answers for the Plimo service only and forwards nothing.");
}

// Copies each generated post's model, page by page; an unknown blog gives an empty list.
std::vector<std::vector<PostModel>> Service::Pages(std::string_view blogId) const {
  std::vector<std::vector<PostModel>> pages;
  const GeneratedBlog* blog = FindBlog(blogId);
  if (blog == nullptr) return pages;
  for (const std::vector<Post>& page : blog->pages) {
    std::vector<PostModel>& models = pages.emplace_back();
    for (const Post& post : page) models.push_back(post.model);
  }
  return pages;
}

const GeneratedBlog* Service::FindBlog(std::string_view id) const {
  const auto found = blogs_.find(LowerCase(id));
  return found == blogs_.end() ? nullptr : &found->second;
}

const Post* Service::FindPost(const RequestUrl& url) const {
  // A post is found only when blogId, logNo and fno are all present and both numbers match the
  // same post; the search walks every page.
  const GeneratedBlog* blog = FindBlog(QueryValue(url.query, "blogId").value_or(""));
  const std::optional<std::string> logNo = QueryValue(url.query, "logNo");
  const std::optional<std::string> listNumber = QueryValue(url.query, "fno");
  if (blog == nullptr || !logNo || !listNumber) return nullptr;
  for (const std::vector<Post>& page : blog->pages) {
    for (const Post& post : page) {
      if (post.model.logNo == *logNo && std::to_string(post.model.listNumber) == *listNumber) return &post;
    }
  }
  return nullptr;
}

Reply Service::Login(const RequestUrl& url) {
  if (url.path != "/pidlogin.login") return ShortPage(404, "페이지를 찾을 수 없습니다.");
  const std::string id = QueryValue(url.query, "id").value_or("");
  // The service reads its query as code page 949; a blog keeps its password in UTF-8.
  const std::string password = Cp949ToUtf8Lossy(QueryValue(url.query, "pw").value_or(""));
  const GeneratedBlog* blog = FindBlog(id);
  // An empty password is refused even for a blog whose own password is empty.
  if (blog == nullptr || password.empty() || blog->spec.password != password) {
    return HtmlReply(200, LoginPage("아이디 또는 비밀번호가 올바르지 않습니다.", "btn_login01.gif"));
  }
  // Sixteen hex digits and the terminating zero.
  char token[17];
  // The counter goes up on every login, so two logins to the same blog hash different seeds and
  // get different tokens; inserting a token already in the set changes nothing.
  std::snprintf(
      token, sizeof token, "%016llx",
      static_cast<unsigned long long>(HashText(LowerCase(id), ++sessionsIssued_ * 0x100000001B3ull)));
  sessions_.insert(token);
  Reply reply = HtmlReply(200, LoginPage(blog->spec.id + "님, 환영합니다.", "btn_logout01.gif"));
  // The cookie's domain covers every host under the file domain, so a client sends it to the blog
  // host and the numbered file hosts alike.
  reply.headers.emplace_back(
      "Set-Cookie", std::string(kSessionCookie) + "=" + token + "; Domain=" + FILE_DOMAIN + "; Path=/");
  return reply;
}

Reply Service::BlogPage(const RequestUrl& url, ListOrder order) const {
  const std::string blogId = QueryValue(url.query, "blogId").value_or("");
  // MainPage, ListPage and HomePage get FindBlog's result as it is, null for an unknown id.
  if (url.path == "/PBlogMain.plm") return HtmlReply(200, MainPage(FindBlog(blogId)));
  if (url.path == "/PostList.plm") return HtmlReply(200, ListPage(FindBlog(blogId), PageNumber(url), order));
  const bool comments = url.path == "/PostCommentMain.plm";
  if (comments || url.path == "/PostRelayList.plm") {
    const Post* post = FindPost(url);
    if (post == nullptr) return ShortPage(404, "글을 찾을 수 없습니다.");
    // Not null: FindPost found the post by looking up this same blogId.
    const GeneratedBlog& blog = *FindBlog(blogId);
    return HtmlReply(200, comments ? CommentList(blog, *post) : RelayList(blog, *post));
  }
  constexpr std::string_view homeEnding = ".do";
  // A home address is a single path segment ending in ".do": "/demo.do" gives the id "demo", while
  // "/a/demo.do" falls through to the 404.
  if (EndsWith(url.path, homeEnding) && url.path.find('/', 1) == std::string::npos) {
    const std::string_view id = std::string_view(url.path).substr(1, url.path.size() - 1 - homeEnding.size());
    return HtmlReply(200, HomePage(FindBlog(id)));
  }
  return ShortPage(404, "페이지를 찾을 수 없습니다.");
}

Reply Service::Picture(const RequestUrl& url) const {
  // The service reads an escaped backslash as the backslash its pages wrote.
  std::string full = url.Full();
  // Each "%5C" becomes a backslash; the next search starts at that backslash, which cannot match
  // again.
  for (size_t at = 0; (at = full.find("%5C", at)) != std::string::npos;) full.replace(at, 3, "\\");
  // Only URLs registered in media_ are served, compared in full with host and query.
  if (media_.count(full) == 0) return ShortPage(404, "파일을 찾을 수 없습니다.");
  // The content type follows only the path's suffix: ".gif" gets image/gif, any other picture
  // image/jpeg.
  return {200, EndsWith(url.path, ".gif") ? "image/gif" : "image/jpeg", PictureFor(full), {}};
}

Reply Service::VersionText(const RequestUrl& url) const {
  if (url.path != "/vudidiv/version.txt") return ShortPage(404, "Not Found");
  return {200, "text/plain", "PB|" + std::to_string(latestBuild_) + "|" + latestLink_ + "\r\n", {}};
}

// Example: for "a=1; PLIMO_SES=abc" the loop skips the separators, reads "a=1", then
// "PLIMO_SES=abc", and returns true only if "abc" is a token this service issued.
bool Service::HasSession(std::string_view cookieHeader) const {
  const std::string name = std::string(kSessionCookie) + "=";
  size_t start = 0;
  while (start < cookieHeader.size()) {
    while (start < cookieHeader.size() && (cookieHeader[start] == ' ' || cookieHeader[start] == ';')) ++start;
    // find gives npos for the last pair, which min turns into the header's end.
    const size_t end = std::min(cookieHeader.find(';', start), cookieHeader.size());
    const std::string_view pair = cookieHeader.substr(start, end - start);
    if (StartsWith(pair, name) && sessions_.count(std::string(pair.substr(name.size()))) != 0) return true;
    start = end;
  }
  return false;
}

}  // namespace plimo::sim
