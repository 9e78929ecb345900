/*
 * Checks how media links in archived pages are found, named, fetched and rewritten.
 * CollectMediaUrls scans a text for one kind of media URL, by that kind's delimiters, and appends
 * each hit to a MediaList with its local name from LocalMediaName. The Localise calls fetch
 * through DownloadFile and replace the URLs in the text with relative links. The fixture's server
 * answers every file with its own URL, so a saved file's bytes show which URL filled it.
 */
#include "archiver/media.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "support/golden_file.hpp"
#include "support/local_server.hpp"
#include "support/recording_view.hpp"
#include "support/steps_run.hpp"
#include "support/temp_folder.hpp"

namespace plimo {
namespace {

// A post image or attachment name starts with the digit after the host's first word, then runs the
// path segments together: data/2007/3/10/photo.jpg on host 3 gives 3data2007310photo.jpg. Avicon
// segments after "avicon/" are joined with "_"; emoticon segments after "emot/" run together.
TEST(LocalMediaName, FollowsTheRuleOfEachKind) {
  const struct {
    const char* name;
    MediaKind kind;
    Text url;
    Text expected;
  } cases[] = {
      {"post image", MediaKind::PostImage, "http://blogfiles3.plimo.kr/data/2007/3/10/photo.jpg",
       "images\\3data2007310photo.jpg"},
      {"attachment", MediaKind::Attachment, "http://mfiles2.plimo.kr/20070310_12/report.hwp",
       "files\\220070310_12report.hwp"},
      {"avicon segments joined by _", MediaKind::Avicon, "http://item.plimo.kr/avicon/2007/03/a.gif",
       "avicon\\2007_03_a.gif"},
      {"avicon loses the file domain", MediaKind::Avicon, "http://item.plimo.kr/avicon/x.plimo.kr/b.gif",
       "avicon\\x_b.gif"},
      {"emoticon segments run together", MediaKind::Emoticon, "http://img.plimo.kr/imgs/emot/set1/smile.gif",
       "avicon\\set1smile.gif"},
      {"emoticon keeps the file domain", MediaKind::Emoticon, "http://img.plimo.kr/imgs/emot/a.plimo.kr.gif",
       "avicon\\a.plimo.kr.gif"},
      {"percent signs dropped, digits kept", MediaKind::PostImage,
       "http://blogfiles1.plimo.kr/a/%ED%95%9C%20b.jpg", "images\\1aED959C20b.jpg"},
      {"query kept in the name", MediaKind::PostImage, "http://blogfiles1.plimo.kr/a.jpg?type=w1",
       "images\\1a.jpg?type=w1"},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalMediaName(c.url, c.kind), c.expected) << c.name;
}

// urls is the expected list of collected URLs, in order and with repeats.
struct ScanCase {
  const char* name;
  MediaKind kind;
  Text text;
  std::vector<Text> urls;
};

TEST(CollectMediaUrls, AcceptsOnlyTheKindsOwnDelimiters) {
  const Text image = "http://blogfiles1.plimo.kr/a.jpg";
  const Text file = "http://mfiles1.plimo.kr/a.zip";
  const Text avicon = "http://item.plimo.kr/avicon/a.gif";
  const Text emoticon = "http://img.plimo.kr/imgs/emot/e.gif";
  // A post image is taken between matching quotes, or after '>' up to the next '<' or blank.
  // Attachments and avicons need quotes; an emoticon needs a quote right before it. A quote that
  // never closes ends the whole scan, so even the later quoted URL is lost.
  const ScanCase cases[] = {
      {"image in double quotes", MediaKind::PostImage, "<img src=\"" + image + "\">", {image}},
      {"image in a script call", MediaKind::PostImage, "popview('" + image + "')", {image}},
      {"image as element text ends with the text", MediaKind::PostImage, "<p>" + image + "</p>", {image}},
      {"image as element text ends at a blank", MediaKind::PostImage, "<p>" + image + "\r\n</p>", {image}},
      {"image as element text without its end", MediaKind::PostImage, "<p>" + image, {}},
      {"image after a blank", MediaKind::PostImage, "see " + image + " here", {}},
      {"image at the very start", MediaKind::PostImage, image + "\"", {}},
      {"attachment in quotes", MediaKind::Attachment, "href='" + file + "'", {file}},
      {"attachment as element text", MediaKind::Attachment, "<a>" + file + "</a>", {}},
      {"avicon in quotes", MediaKind::Avicon, "src=\"" + avicon + "\"", {avicon}},
      {"avicon without quotes stays", MediaKind::Avicon, "src=" + avicon + " >", {}},
      {"emoticon behind a tab", MediaKind::Emoticon, "\t<img src=\"" + emoticon + "\">", {emoticon}},
      {"emoticon behind a space", MediaKind::Emoticon, " <img src=\"" + emoticon + "\">", {emoticon}},
      {"emoticon at the start of the text", MediaKind::Emoticon, "\"" + emoticon + "\"", {emoticon}},
      {"emoticon without quotes stays", MediaKind::Emoticon, "\t<img src= " + emoticon + " >", {}},
      {"same image three times",
       MediaKind::PostImage,
       "'" + image + "' \"" + image + "\" <b>" + image + "</b>",
       {image, image, image}},
      {"missing closing quote ends the scan", MediaKind::PostImage, "'" + image + " \"" + image + "\"", {}},
  };
  for (const ScanCase& c : cases) {
    MediaList list;
    CollectMediaUrls(c.text, c.kind, list);
    EXPECT_EQ(list.urls, c.urls) << c.name;
    // localNames runs parallel to urls, one name per URL.
    EXPECT_EQ(list.localNames.size(), list.urls.size()) << c.name;
  }
}

TEST(CollectMediaUrls, AddsToTheListItIsGiven) {
  const Text comment =
      "<img src=\"http://item.plimo.kr/avicon/a.gif\"> <img src=\"http://img.plimo.kr/imgs/emot/e.gif\">";
  MediaList list;
  CollectMediaUrls(comment, MediaKind::Avicon, list);
  CollectMediaUrls(comment, MediaKind::Emoticon, list);
  // Both kinds append to the one list and both save under avicon\.
  EXPECT_EQ(list.localNames, (std::vector<Text>{"avicon\\a.gif", "avicon\\e.gif"}));
}

TEST(CollectMediaUrls, GivesUpAListPageAfter4096PassedOverOccurrences) {
  const Text unquoted = " http://blogfiles1.plimo.kr/x.jpg";
  const Text quoted = "\"http://blogfiles1.plimo.kr/last.jpg\"";
  // 4096 skipped occurrences still let the quoted one through; a 4097th makes the scan give up
  // before reaching it.
  for (const int passedOver : {4096, 4097}) {
    Text page;
    for (int i = 0; i < passedOver; ++i) page += unquoted;
    page += quoted;
    MediaList list;
    CollectMediaUrls(page, MediaKind::PostImage, list);
    EXPECT_EQ(list.urls.size(), passedOver == 4096 ? 1u : 0u) << passedOver;
  }

  // The comment-page kinds have no such bound.
  Text comment;
  // 5000 skipped avicons, more than the post-image bound, and the quoted last one is still found.
  for (int i = 0; i < 5000; ++i) comment += " http://item.plimo.kr/avicon/x.gif";
  comment += "\"http://item.plimo.kr/avicon/last.gif\"";
  MediaList list;
  CollectMediaUrls(comment, MediaKind::Avicon, list);
  EXPECT_EQ(list.urls.size(), 1u);
}

// An archive beside a server that answers every file with its own URL.
class MediaDownloads : public testing::Test {
 protected:
  // The media subfolders are made up front; a 1 ms pause keeps the pause visible in status texts
  // without slowing the tests.
  MediaDownloads() {
    job.archiveFolder = folder.program() + "\\archive";
    for (const char* sub : {"", "\\images", "\\files", "\\avicon"})
      EXPECT_TRUE(CreateFolder(job.archiveFolder + sub));
    job.settings.pauseAfterDownload = std::chrono::milliseconds(1);
  }

  std::string Saved(const Text& localName) const {
    return test::ReadAll(NativePath(job.archiveFolder + "\\" + localName));
  }
  int RequestsFor(const std::string& url) const {
    const auto requests = server.Requests();
    return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                          [&](const test::ReceivedRequest& r) { return r.target == url; }));
  }
  int StatusCount(const std::string& status) const {
    const auto calls = view.CallsOf("SetStatusText");
    return static_cast<int>(std::count(calls.begin(), calls.end(), status));
  }

  // Answers each GET with its target as the body, so a saved file's bytes name the URL that filled
  // it.
  test::LocalServer server{[](httplib::Server& routes) {
    routes.Get(".*", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.target, "image/gif");
    });
  }};
  test::ScopedProxy proxy{server.ProxyUrl()};
  test::TempFolder folder;
  test::StepsInputs job;
  test::RecordingView view;
  // Declared after job and view so both exist when RunWith is called; every LocalisePageFiles call
  // in a test shares this run.
  BackupRun run = job.RunWith(view);
};

TEST_F(MediaDownloads, SameImageThreeTimesIsFetchedOnceAndLinkedEverywhere) {
  const Text url = "http://blogfiles3.plimo.kr/data/2007/3/10/photo.jpg";
  Text page =
      "<img src=\"" + url + "\"><a href=\"javascript:popview('" + url + "')\">x</a><img src='" + url + "'>";
  LocalisePageFiles(run, page, 2);

  // A backslash would be an escape inside the script's string: the link separates with '/'.
  const Text link = "images/3data2007310photo.jpg";
  EXPECT_EQ(page, "<img src=\"" + link + "\"><a href=\"javascript:popview('" + link + "')\">x</a><img src='" +
                      link + "'>");
  // Three occurrences, one request.
  EXPECT_EQ(RequestsFor(url), 1);
  EXPECT_EQ(Saved("images\\3data2007310photo.jpg"), url);
  // The page number 2 passed to LocalisePageFiles appears in the status text, shown once per call.
  EXPECT_EQ(StatusCount("2페이지 백업중...(첨부파일 다운로드)"), 1);
  EXPECT_EQ(StatusCount("서버 부하 최소화중..."), 1) << "the pause follows the one fresh download";
}

TEST_F(MediaDownloads, UrlsThatCleanToOneNameGetFilesOfTheirOwn) {
  const Text nested = "http://blogfiles1.plimo.kr/a/b.jpg";
  const Text flat = "http://blogfiles1.plimo.kr/ab.jpg";
  Text first = "<img src=\"" + nested + "\">";
  Text second = "<img src=\"" + flat + "\"><img src=\"" + nested + "\">";
  // Both URLs clean to 1ab.jpg; page 1 gives the name to the first URL seen, and page 2 still
  // links that URL to it.
  LocalisePageFiles(run, first, 1);
  LocalisePageFiles(run, second, 2);
  EXPECT_EQ(first, "<img src=\"images/1ab.jpg\">") << "the first URL keeps the name it always had";
  const size_t tagged = second.find("images/1ab~");
  ASSERT_NE(tagged, Text::npos) << second;
  // The tagged name runs from "images/1ab~" to the closing quote and must still end in .jpg.
  const Text flatLink = second.substr(tagged, second.find('"', tagged) - tagged);
  EXPECT_TRUE(flatLink.ends_with(".jpg")) << flatLink;
  EXPECT_EQ(second, "<img src=\"" + flatLink + "\"><img src=\"images/1ab.jpg\">");
  EXPECT_EQ(Saved("images\\1ab.jpg"), nested);
  // substr(7) drops "images/", which is seven characters.
  EXPECT_EQ(Saved("images\\" + flatLink.substr(7)), flat);
}

TEST_F(MediaDownloads, UrlsThatDifferInCaseAloneGetFilesOfTheirOwn) {
  const Text upper = "http://blogfiles1.plimo.kr/Photo.JPG";
  const Text lower = "http://blogfiles1.plimo.kr/photo.jpg";
  Text page = "<img src=\"" + upper + "\"><img src=\"" + lower + "\">";
  LocalisePageFiles(run, page, 1);
  // Upper comes first and keeps 1Photo.JPG; lower, which would be the same file when case is
  // ignored, gets a name tagged with "~".
  const size_t tagged = page.find("images/1photo~");
  ASSERT_NE(tagged, Text::npos) << page << ": one file on Windows, whose browsers ignore the case";
  EXPECT_EQ(Saved("images\\1Photo.JPG"), upper);
  EXPECT_EQ(Saved("images\\" + page.substr(tagged + 7, page.find('"', tagged) - tagged - 7)), lower);
}

// A file already under the rule name is linked and never requested, and its contents stay.
TEST_F(MediaDownloads, PresentFileIsLinkedWithoutARequest) {
  ASSERT_TRUE(WriteTextFile(job.archiveFolder + "\\files\\1old.zip", "kept", WriteMode::Create));
  Text page = "<a href='http://mfiles1.plimo.kr/old.zip'>old.zip</a>";
  LocalisePageFiles(run, page, 1);
  EXPECT_EQ(page, "<a href='files/1old.zip'>old.zip</a>");
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(Saved("files\\1old.zip"), "kept");
}

TEST_F(MediaDownloads, LinksKeepTheRuleNameWhereverItReachesTheFile) {
  // The name is built from the URL as written, percent escapes included; a query stays in the link
  // but not in the saved name; plain text replacement also changes a longer URL that starts with a
  // known one.
  const struct {
    const char* why;
    Text page;
    Text expected;
    Text savedAs;
  } cases[] = {
      {"percent escapes fetched as they stand", "<img src=\"http://blogfiles1.plimo.kr/a/%ED%95%9C.jpg\">",
       "<img src=\"images/1aED959C.jpg\">", "images\\1aED959C.jpg"},
      {"query left in the link, not in the name", "<img src=\"http://blogfiles1.plimo.kr/b.jpg?type=w1\">",
       "<img src=\"images/1b.jpg?type=w1\">", "images\\1b.jpg"},
      {"the beginning of a longer URL changes too",
       "<img src=\"http://blogfiles1.plimo.kr/c.jpg\"> http://blogfiles1.plimo.kr/c.jpg.bak",
       "<img src=\"images/1c.jpg\"> images/1c.jpg.bak", "images\\1c.jpg"},
  };
  for (const auto& c : cases) {
    Text page = c.page;
    LocalisePageFiles(run, page, 1);
    EXPECT_EQ(page, c.expected) << c.why;
    EXPECT_TRUE(FileExists(job.archiveFolder + "\\" + c.savedAs)) << c.why;
  }
  // The escaped URL is requested as written, once.
  EXPECT_EQ(RequestsFor("http://blogfiles1.plimo.kr/a/%ED%95%9C.jpg"), 1);
}

// The media links of a text, each from its folder name to the quote that closes it.
std::vector<Text> MediaLinks(const Text& text) {
  // When no quote follows, find_first_of returns npos and the link runs to the end of the text.
  std::vector<Text> links;
  for (const Text folder : {"images/", "files/", "avicon/"})
    for (int at = Find(text, folder); at >= 0; at = Find(text, folder, at + 1))
      links.push_back(text.substr(at, text.find_first_of("\"'", at) - at));
  return links;
}

TEST_F(MediaDownloads, HostileNamesNeverLeaveTheArchive) {
  // Without care each of these names would land beside the archive or above it.
  Text page =
      "<img src=\"http://blogfiles.plimo.kr/..\\..\\evil.html\"><a "
      "href='http://mfiles.plimo.kr/..\\P1.html'>";
  Text comment = "<img src=\"http://item.plimo.kr/avicon/..\\..\\evil.gif\">";
  LocalisePageFiles(run, page, 1);
  LocaliseCommentIcons(run, comment, 1);

  // Backslashes go out as %5C, so the request is made and only the saved name is changed.
  EXPECT_EQ(RequestsFor("http://blogfiles.plimo.kr/..%5C..%5Cevil.html"), 1) << "fetched, only saved elsewhere";
  std::vector<std::filesystem::path> folders;
  // Collects the folder of every regular file relative to the temporary folder; three sorted
  // entries mean exactly one file in each media folder and none elsewhere.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.native()))
    if (entry.is_regular_file())
      folders.push_back(entry.path().parent_path().lexically_relative(folder.native()));
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders,
            (std::vector<std::filesystem::path>{"archive/avicon", "archive/files", "archive/images"}));

  const std::vector<Text> links = MediaLinks(page + comment);
  // Two links from the page and one from the comment, each naming a file that exists.
  EXPECT_EQ(links.size(), 3u);
  for (const Text& link : links) EXPECT_TRUE(FileExists(job.archiveFolder + "\\" + link)) << link;
}

TEST_F(MediaDownloads, CommentIconsLinkFromTheCommentFolderWhateverStandsBeforeThem) {
  const Text avicon = "http://item.plimo.kr/avicon/2007/03/a.gif";
  const Text emoticon = "http://img.plimo.kr/imgs/emot/set1/smile.gif";
  const Text untabbed = "http://img.plimo.kr/imgs/emot/set1/wink.gif";
  const Text unquoted = "http://item.plimo.kr/avicon/b.gif";
  // Double and single quotes, a tab and a space before the icon are all accepted; the last avicon
  // has no quotes.
  Text comment = "<img src=\"" + avicon + "\"><img src='" + avicon + "'>\t<img src=\"" + emoticon +
                 "\"> <img src=\"" + untabbed + "\"><img src=" + unquoted + ">";
  LocaliseCommentIcons(run, comment, 4);

  // Comment icons link with "../avicon/", and the unquoted avicon stays as it was.
  EXPECT_EQ(comment, "<img src=\"../avicon/2007_03_a.gif\"><img src='../avicon/2007_03_a.gif'>\t<img src=\"" +
                         Text("../avicon/set1smile.gif\"> <img src=\"../avicon/set1wink.gif\"><img src=") +
                         unquoted + ">");
  EXPECT_EQ(run.vars.commentCount, 0) << "the comment pages count their entries, not the icon scan";
  // The avicon appears twice but is requested once.
  EXPECT_EQ(RequestsFor(avicon), 1);
  EXPECT_EQ(RequestsFor(untabbed), 1);
  EXPECT_EQ(RequestsFor(unquoted), 0);
  // The page number 4 appears in the status text.
  EXPECT_EQ(StatusCount("4페이지 백업중...(avicon)"), 1);
  EXPECT_EQ(StatusCount("서버 부하 최소화중..."), 0) << "icons are fetched without the pause";

  // A text with no icons stays the same, yet the status is still shown.
  Text plain = "<p>" + Cp949("덧글 없음") + "</p>";
  const Text before = plain;
  LocaliseCommentIcons(run, plain, 5);
  EXPECT_EQ(plain, before);
  EXPECT_EQ(StatusCount("5페이지 백업중...(avicon)"), 1) << "shown also when there is nothing to fetch";
}

TEST_F(MediaDownloads, LayoutImagesArriveInOrderUnderTheirOwnNames) {
  LocaliseLayoutImages(run);
  ASSERT_FALSE(view.CallsOf("SetStatusText").empty());
  EXPECT_EQ(view.CallsOf("SetStatusText").front(), "기본 레이아웃 전송중..");
  std::vector<std::string> asked;
  for (const auto& request : server.Requests()) asked.push_back(request.target);
  const std::vector<std::string> names = {"bg_dot.gif", "bg_dot01.gif", "ico_disk.gif", "ico_n.gif",
                                          "btn_addmypaper.gif"};
  ASSERT_EQ(asked.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(asked[i], "http://img.plimo.kr/imgs/" + names[i]);
    EXPECT_EQ(Saved("images\\" + names[i]), asked[i]);
  }
  EXPECT_EQ(StatusCount("서버 부하 최소화중..."), 0);
}

}  // namespace
}  // namespace plimo
