// Comment and relay lists as the archiver rewrites them: what it strips, cuts and localises must be there.
#include <gtest/gtest.h>

#include "blog/media_origins.hpp"
#include "net/service.hpp"
#include "text/text.hpp"
#include "platform/codepage.hpp"
#include "sim/service_urls.hpp"
#include "sim/simulator.hpp"

namespace plimo::test {
namespace {

using sim::PostModel;
using sim::Simulator;

// Each search starts one byte past the last hit, so overlapping occurrences are counted.
int Count(const Text& text, const Text& pattern) {
  int count = 0;
  for (int at = Find(text, pattern); at >= 0; at = Find(text, pattern, at + 1)) ++count;
  return count;
}

class CommentLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // This blog is shared by most tests here. Some tests add further blogs to the same simulator.
    simulator_.AddBlog({"demo", "pw", "", sim::BlogKind::Normal, {2, 3, 2, 4, 2, 0, 0, 5}});
  }

  // Gathers the posts of all list pages, in page order.
  std::vector<PostModel> Posts() const {
    std::vector<PostModel> posts;
    for (const auto& page : simulator_.Pages("demo")) posts.insert(posts.end(), page.begin(), page.end());
    return posts;
  }

  Simulator simulator_;
};

TEST_F(CommentLists, CarryWhatTheArchiverStripsAndCuts) {
  const Text pagingEnd = Cp949("<!--############## 페이징 처리 끝 ##############-->");
  // The archiver strips these pieces, so every comment and relay list must carry them for that
  // stripping to be tested.
  const Text stripped[] = {
      "<input type=\"text\" value=\"",
      "\" class=\"date fil5 pcol2\" readonly=\"readonly\" />",
      "<input type=\"text\" class=\"cx\" readonly=\"readonly\" />",
      Cp949("<span>▶</span>신고"),
      "<textarea cols=\"50\" rows=\"2\" class=\"textarea\" name=\"contents\" maxlength=\"1000\" "
      "tabindex=\"1\">",
  };
  const PostModel post = Posts().front();
  for (const int kind : {1, 2}) {
    SCOPED_TRACE(kind == 1 ? "comments" : "relays");
    const Text list = simulator_.Body(ListOfPostUrl(kind, "demo", post.listNumber, post.logNo));
    EXPECT_GT(Find(list, "<head>"), -1);
    EXPECT_GT(Find(list, "<body"), Find(list, "<head>"));
    EXPECT_GT(Find(list, "onload=", Find(list, "<body")), 0);
    EXPECT_GE(Find(list, std::string(LAYOUT_IMAGE_PREFIX) + "bg_dot01.gif"), 0);
    for (const Text& text : stripped) EXPECT_GE(Find(list, text), 0) << Cp949ToUtf8Lossy(text);
    const int paging = Find(list, pagingEnd);
    // Only the comment list has paging, which follows the paging-end marker. The relay list has no
    // such marker.
    if (kind == 1) {
      ASSERT_GT(paging, 0);
      EXPECT_GE(Find(list, "<a href=", paging), 0) << "paging after the marker";
    } else {
      EXPECT_LT(paging, 0);
    }
  }
  // The list number and logNo must belong to the same post: any other pairing gives an empty body.
  EXPECT_TRUE(simulator_.Body(ListOfPostUrl(1, "demo", post.listNumber + 1, post.logNo)).empty())
      << "a list number that is not the post's";
}

TEST_F(CommentLists, IconsStandAsTheModelSays) {
  size_t tabbed = 0;
  size_t loose = 0;
  for (const PostModel& post : Posts()) {
    const Text lists = simulator_.Body(ListOfPostUrl(1, "demo", post.listNumber, post.logNo)) +
                       simulator_.Body(ListOfPostUrl(2, "demo", post.listNumber, post.logNo));
    // Avatar icons are counted over the comment and relay lists together, and must match the model
    // one for one.
    EXPECT_EQ(Count(lists, AVICON_PREFIX), static_cast<int>(post.aviconUrls.size()));
    for (const std::string& avicon : post.aviconUrls) {
      const int at = Find(lists, avicon);
      ASSERT_GT(at, 0);
      // Each avatar icon's URL is opened by a quote, and its path has a slash after the prefix.
      EXPECT_NE(std::string("\"'").find(lists[static_cast<size_t>(at - 1)]), std::string::npos);
      EXPECT_NE(avicon.find('/', std::string(AVICON_PREFIX).size()), std::string::npos) << "several segments";
    }
    int afterTab = 0;
    for (int at = Find(lists, EMOTICON_PREFIX); at >= 0; at = Find(lists, EMOTICON_PREFIX, at + 1)) {
      // An emoticon counts as tabbed when a tab sits exactly 11 bytes before its URL. The at >= 11
      // check keeps the index in range. Every other emoticon must be a loose one.
      afterTab += at >= 11 && lists[static_cast<size_t>(at - 11)] == '\t';
    }
    EXPECT_EQ(afterTab, static_cast<int>(post.emoticonUrls.size()));
    EXPECT_EQ(Count(lists, EMOTICON_PREFIX) - afterTab, static_cast<int>(post.looseEmoticonUrls.size()));
    tabbed += post.emoticonUrls.size();
    loose += post.looseEmoticonUrls.size();
  }
  // The blog's shape must yield both kinds of emoticon, or the checks above would pass on nothing.
  EXPECT_GT(tabbed, 0u);
  EXPECT_GT(loose, 0u);
}

TEST_F(CommentLists, RepliesFollowTheCommentTheyAnswerAndCountAmongTheComments) {
  sim::BlogShape shape{.listPages = 1, .postsPerPage = 1, .commentsPerPost = 2, .relaysPerPost = 0};
  shape.repliesPerComment = 2;
  simulator_.AddBlog({"replies", "pw", "", sim::BlogKind::Normal, shape});
  const PostModel post = simulator_.Pages("replies").front().front();
  // Two comments with two replies each make 2 + 2 × 2 = 6, so replies count as comments.
  EXPECT_EQ(post.comments, 6);
  const Text list = simulator_.Body(ListOfPostUrl(1, "replies", post.listNumber, post.logNo));
  const std::string reply = "<li class=\"cmt-item cmt-reply\">";
  std::string order;
  // Each list item is marked 'r' if it opens with the reply class and 'c' otherwise. "crrcrr"
  // means each comment is followed by its two replies.
  for (int at = Find(list, "<li class=\"cmt-item"); at >= 0; at = Find(list, "<li class=\"cmt-item", at + 1))
    order += list.compare(static_cast<size_t>(at), reply.size(), reply) == 0 ? 'r' : 'c';
  EXPECT_EQ(order, "crrcrr");
}

TEST_F(CommentLists, EveryMediaUrlServesARealPicture) {
  std::vector<std::string> urls;
  for (const char* name : {"bg_dot.gif", "bg_dot01.gif", "ico_disk.gif", "ico_n.gif", "btn_addmypaper.gif"}) {
    urls.push_back(std::string(LAYOUT_IMAGE_PREFIX) + name);
  }
  simulator_.AddBlog({"media", "pw", "", sim::BlogKind::Normal, {1, 3, 1, 3, 1, 3, 3, 2}});
  const auto pages = simulator_.Pages("media");
  for (const PostModel& post : pages[0]) {
    for (const auto* list : {&post.imageUrls, &post.attachmentUrls, &post.aviconUrls, &post.emoticonUrls,
                             &post.looseEmoticonUrls}) {
      urls.insert(urls.end(), list->begin(), list->end());
    }
  }
  for (const std::string& url : urls) {
    const std::string body = simulator_.Body(url);
    const bool gif = url.substr(url.size() - 4) == ".gif";
    // A URL ending in ".gif" must serve a body from "GIF89a" to ';'. Any other URL must serve a
    // JPEG, from its start marker FF D8 to its end marker FF D9.
    EXPECT_EQ(body.substr(0, gif ? 6 : 2), gif ? "GIF89a" : "\xFF\xD8") << url;
    EXPECT_EQ(body.substr(body.size() - (gif ? 1 : 2)), gif ? ";" : "\xFF\xD9") << url;
  }
  // A file that the model does not know has no body.
  EXPECT_TRUE(simulator_.Body(std::string(BLOGFILES_PREFIX) + "1.plimo.kr/no/such.jpg").empty());
}

}  // namespace
}  // namespace plimo::test
