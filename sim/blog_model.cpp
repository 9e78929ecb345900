/*
 * Builds a repeatable fake blog from a BlogSpec. GenerateBlog checks the spec and seeds one
 * SeededRandom from the lowercased id and the shape's seed. It then draws the categories and, for
 * normal blogs, pages of posts from newest to oldest. Every generator here takes that same random
 * source by reference, so the order of calls fixes the output, and adding or moving one draw
 * changes every later value for a seed. Each post pairs its paragraphs, comments and relays with a
 * PostModel that lists the URLs and counts drawn from them, and MediaUrls collects those URLs
 * again.
 */
#include "sim/blog_model.hpp"

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/codepage.hpp"
#include "sim/hosts.hpp"
#include "sim/random.hpp"

namespace plimo::sim {
namespace {

// Several of these words hold syllables whose second byte in code page 949 is an ASCII letter
// (똠, 햏, 쌰, 뷁), so that a scanner which ignores character boundaries shows itself.
const std::vector<std::string> kTopics = {
    "봄날의 산책", "제주도 여행기",  "오늘의 점심", "똠방각하 독서 노트", "햏자의 하루", "비 오는 날의 음악",
    "주말 등산",   "새로 산 카메라", "겨울 바다",   "고양이 일기",        "커피 한 잔",  "서울 야경",
    "영화 감상",   "첫 출근",
};
// The empty ending lets a title be the bare topic.
const std::vector<std::string> kTitleEndings = {"", " (1)", " 후기", " 이야기", " - 둘째 날", " 정리"};
const std::vector<std::string> kCategoryNames = {
    "일상", "여행 이야기", "음악", "독서", "사진", "요리", "영화", "IT 소식", "스크랩", "쌰바의 메모",
};
const std::vector<std::string> kSentences = {
    "오늘은 날씨가 정말 좋았습니다.",      "사진 몇 장 올려 봅니다.",    "다음에 또 가고 싶네요.",
    "자세한 이야기는 아래에 적어 둡니다.", "햏햏, 재미있는 하루였어요.", "첨부 파일도 함께 올립니다.",
    "길을 잃어서 한참을 헤맸답니다.",      "뷁! 생각보다 어려웠어요.",
};
const std::vector<std::string> kNicknames = {
    "하늘바라기", "달빛소년", "똠양꿍", "나그네", "초록별", "커피향기", "산들바람", "뷁뷁이",
};
const std::vector<std::string> kCommentTexts = {
    "좋은 글 잘 보고 갑니다.", "사진이 정말 멋지네요!",  "저도 가 보고 싶어요.",
    "퍼 가도 될까요?",         "오랜만에 들렀습니다 ^^", "다음 글도 기대할게요.",
};
const std::vector<std::string> kReplyTexts = {"들러 주셔서 고맙습니다.", "네, 다음에 같이 가요!", "그럼요, 출처만 밝혀 주세요."};
const std::vector<std::string> kRelayBlogs = {"여행자의 노트", "소소한 일상", "음악 다락방", "책 읽는 밤"};
const std::vector<std::string> kRelayTitles = {"저도 다녀왔어요", "비슷한 경험", "관련 글 남깁니다"};
const std::vector<std::string> kAttachmentNames = {"사진 원본", "여행 일정표", "지도", "메뉴판"};

constexpr int kMinutesPerDay = 24 * 60;

// Counts minutes since the Unix epoch: a fixed day at 15:20, less a random offset drawn with Below
// over sixty days' worth of minutes, so each seed gets its own newest post time.
int NewestMinute(SeededRandom& random) {
  using namespace std::chrono;
  const int day = static_cast<int>(sys_days{year{2007} / March / 10}.time_since_epoch().count());
  return day * kMinutesPerDay + 15 * 60 + 20 - random.Below(60 * kMinutesPerDay);
}

// Splits a minute count into whole days since the epoch and the minute of that day. For example,
// minute 1500 is day 1 at minute 60, printed as hour 01 and minute 00. The format takes five int
// arguments; the folder format in MakePost prints only the first three and ignores the rest.
std::string FormatMinute(int minute, const char* format = "%04d-%02d-%02d %02d:%02d") {
  using namespace std::chrono;
  const year_month_day date{sys_days{days{minute / kMinutesPerDay}}};
  const int minuteOfDay = minute % kMinutesPerDay;
  char text[32];
  std::snprintf(text, sizeof text, format, static_cast<int>(date.year()),
                static_cast<int>(static_cast<unsigned>(date.month())),
                static_cast<int>(static_cast<unsigned>(date.day())), minuteOfDay / 60, minuteOfDay % 60);
  return text;
}

std::string LowerCase(std::string text) {
  for (char& byte : text) {
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
  }
  return text;
}

// Names on the file hosts carry their Korean in code page 949, percent-escaped.
std::string PercentEscapedCp949(const std::string& utf8) {
  static const char kHex[] = "0123456789ABCDEF";
  // .value() throws std::bad_optional_access when the text has no code page 949 form; the only
  // caller passes names from kAttachmentNames.
  const Text bytes = Utf8ToCp949(utf8).value();
  std::string escaped;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    // Bytes below 0x80 other than a space are kept as they are. A space and every byte of a
    // two-byte character become %XX, so one Korean syllable turns into six characters.
    if (value < 0x80 && value != ' ') {
      escaped += byte;
    } else {
      escaped += '%';
      escaped += kHex[value >> 4];
      escaped += kHex[value & 0x0F];
    }
  }
  return escaped;
}

// Throws std::invalid_argument before any random value is drawn. Ids go unescaped into URLs, and
// ImageUrl puts them into file names, so only plain bytes are let through.
void CheckSpec(const BlogSpec& spec) {
  if (spec.id.empty()) throw std::invalid_argument("a blog needs an id");
  for (const char byte : spec.id) {
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '_' || byte == '-' || byte == '.';
    if (!plain) throw std::invalid_argument("a blog id holds letters, digits, '_', '-' and '.' only");
  }
  if (!Utf8ToCp949(spec.titleUtf8)) throw std::invalid_argument("the blog title must fit code page 949");
  const BlogShape& shape = spec.shape;
  for (const int count :
       {shape.listPages, shape.postsPerPage, shape.categories, shape.commentsPerPost, shape.relaysPerPost,
        shape.imagesPerPost, shape.attachmentsPerPost, shape.postBodyBytes}) {
    if (count < 0) throw std::invalid_argument("a blog's shape has no negative counts");
  }
}

// At least one category is always made, even when count is zero or negative, because MakePost
// picks from this list. Keys start at Between(1, 20) and grow by Between(1, 9). Names wrap the ten
// fixed names with a number: index 12 gives the third name plus " 2".
std::vector<Category> MakeCategories(SeededRandom& random, int count) {
  std::vector<Category> categories;
  int key = random.Between(1, 20);
  for (int index = 0; index < std::max(count, 1); ++index) {
    std::string name = kCategoryNames[static_cast<size_t>(index) % kCategoryNames.size()];
    if (index >= static_cast<int>(kCategoryNames.size())) {
      name += " " + std::to_string(index / static_cast<int>(kCategoryNames.size()) + 1);
    }
    categories.push_back({std::to_string(key), name});
    key += random.Between(1, 9);
  }
  return categories;
}

// The whole URL follows from the index, so a commenter always gets the same picture. For example,
// index 2 gives /avicon/2/16/av1002.gif.
std::string AviconUrl(int nickname) {
  return std::string("http://") + ITEM_IMAGE_HOST + "/avicon/" + std::to_string(nickname) + "/" +
         std::to_string(10 + nickname * 3) + "/av" + std::to_string(1000 + nickname) + ".gif";
}

// One emoticon in three entries stands after a tab (as the service writes it in a table cell), one
// in three after a space (as it writes it in running text), the rest have none.
void AddEmoticon(SeededRandom& random, ListEntry& entry) {
  const int choice = random.Below(3);
  if (choice == 2) return;
  entry.emoticonUrl = std::string(EMOTICON_PREFIX) + "e0" + std::to_string(random.Between(1, 9)) + ".gif";
  entry.emoticonAfterTab = choice == 0;
}

ListEntry MakeComment(SeededRandom& random, int minute) {
  ListEntry comment;
  const int nickname = random.Below(static_cast<int>(kNicknames.size()));
  comment.authorUtf8 = kNicknames[static_cast<size_t>(nickname)];
  comment.textUtf8 = random.Pick(kCommentTexts);
  comment.date = FormatMinute(minute);
  comment.aviconUrl = AviconUrl(nickname);
  AddEmoticon(random, comment);
  return comment;
}

// The blog owner answers under the blog id. Its avicon uses index 0, which is also the first
// nickname's. No emoticon is drawn, so a reply uses fewer random values than a comment.
ListEntry MakeReply(SeededRandom& random, const BlogSpec& spec, int minute) {
  ListEntry reply;
  reply.authorUtf8 = spec.id;
  reply.textUtf8 = random.Pick(kReplyTexts);
  reply.date = FormatMinute(minute);
  reply.aviconUrl = AviconUrl(0);
  reply.reply = true;
  return reply;
}

ListEntry MakeRelay(SeededRandom& random, int minute) {
  ListEntry relay;
  relay.authorUtf8 = random.Pick(kRelayBlogs);
  relay.titleUtf8 = random.Pick(kRelayTitles);
  relay.textUtf8 = random.Pick(kSentences);
  relay.date = FormatMinute(minute);
  // Indexes start past the last nickname, which keeps relay avicons apart from commenters' ones.
  relay.aviconUrl = AviconUrl(static_cast<int>(kNicknames.size()) + random.Below(4));
  AddEmoticon(random, relay);
  return relay;
}

// The file name joins the lowercased id, the log number and a 1-based index. For example, id
// "Foo", logNo "123" and index 0 give foo_123_1 followed by .jpg or .gif.
std::string ImageUrl(SeededRandom& random, const std::string& folder, const std::string& id,
                     const std::string& logNo, int index) {
  return std::string(BLOGFILES_PREFIX) + std::to_string(random.Between(1, 9)) + FILE_DOMAIN + "/" + folder +
         "/" + LowerCase(id) + "_" + logNo + "_" + std::to_string(index + 1) +
         (random.Below(2) == 0 ? ".jpg" : ".gif");
}

// Attachment names come plain, with an escaped space, or in escaped Korean.
std::pair<std::string, std::string> Attachment(SeededRandom& random, const std::string& folder,
                                               const std::string& logNo, int index) {
  const std::string& nameUtf8 = random.Pick(kAttachmentNames);
  const std::string extension = random.Below(2) == 0 ? ".jpg" : ".gif";
  const std::string suffix = "_" + logNo + "_" + std::to_string(index + 1) + extension;
  std::string fileName;
  std::string shownUtf8;
  // The second value is the readable form of the name, before its _logNo_index suffix, plus the
  // extension. Case 0 puts code page 949 escapes in the URL; case 1 puts an escaped space there.
  switch (random.Below(3)) {
    case 0:
      fileName = PercentEscapedCp949(nameUtf8) + suffix;
      shownUtf8 = nameUtf8 + extension;
      break;
    case 1:
      fileName = "my%20photo" + suffix;
      shownUtf8 = "my photo" + extension;
      break;
    default:
      fileName = "original" + suffix;
      shownUtf8 = "original" + extension;
      break;
  }
  const std::string url = std::string(MFILES_PREFIX) + std::to_string(random.Between(1, 4)) + FILE_DOMAIN +
                          "/" + folder + "/" + fileName;
  return {url, shownUtf8};
}

// Draws in a fixed order: title, category, paragraphs, folder, images, attachments, comments with
// their replies, then relays. Comments, replies and relays share one running clock that starts at
// the post's minute and moves forward by Between(5, 600) per entry.
Post MakePost(SeededRandom& random, const BlogSpec& spec, const std::vector<Category>& categories, int minute,
              const std::string& logNo, int listNumber, int postIndex) {
  const BlogShape& shape = spec.shape;
  Post post;
  PostModel& model = post.model;
  model.titleUtf8 = random.Pick(kTopics) + random.Pick(kTitleEndings);
  const Category& category = random.Pick(categories);
  model.categoryKey = category.key;
  model.categoryNameUtf8 = category.nameUtf8;
  model.date = FormatMinute(minute);
  model.logNo = logNo;
  model.listNumber = listNumber;
  model.relays = shape.relaysPerPost;
  for (int sentence = random.Between(1, 3); sentence > 0; --sentence) {
    post.paragraphsUtf8.push_back(random.Pick(kSentences));
  }

  const std::string folder =
      FormatMinute(minute, "%04d%02d%02d") + "_" + std::to_string(random.Between(1, 30));
  for (int index = 0; index < shape.imagesPerPost; ++index) {
    model.imageUrls.push_back(ImageUrl(random, folder, spec.id, logNo, index));
    // The form cycles with postIndex + index, so across posts each image slot goes through three
    // forms; the cast needs ImageForm values 0, 1 and 2.
    post.imageForms.push_back(static_cast<ImageForm>((postIndex + index) % 3));
  }
  for (int index = 0; index < shape.attachmentsPerPost; ++index) {
    auto [url, shownUtf8] = Attachment(random, folder, logNo, index);
    model.attachmentUrls.push_back(url);
    post.attachmentNamesUtf8.push_back(shownUtf8);
  }

  int listMinute = minute;
  for (int index = 0; index < shape.commentsPerPost; ++index) {
    listMinute += random.Between(5, 600);
    post.comments.push_back(MakeComment(random, listMinute));
    for (int reply = 0; reply < shape.repliesPerComment; ++reply) {
      listMinute += random.Between(5, 600);
      post.comments.push_back(MakeReply(random, spec, listMinute));
    }
  }
  // Counts replies too, since they sit in the same list as the comments.
  model.comments = static_cast<int>(post.comments.size());
  // Only the first post's first comment can take the shape's own avicon path. Avicon URLs are
  // collected after this point, so aviconUrls lists the override and not the generated URL.
  if (postIndex == 0 && !post.comments.empty() && !shape.firstAviconPath.empty())
    post.comments.front().aviconUrl = std::string("http://") + ITEM_IMAGE_HOST + shape.firstAviconPath;
  for (int index = 0; index < shape.relaysPerPost; ++index) {
    listMinute += random.Between(5, 600);
    post.relays.push_back(MakeRelay(random, listMinute));
  }
  // Comments are listed before relays. Emoticons that stand after a tab go to emoticonUrls, the
  // rest to looseEmoticonUrls.
  for (const std::vector<ListEntry>* list : {&post.comments, &post.relays}) {
    for (const ListEntry& entry : *list) {
      model.aviconUrls.push_back(entry.aviconUrl);
      if (entry.emoticonUrl.empty()) continue;
      (entry.emoticonAfterTab ? model.emoticonUrls : model.looseEmoticonUrls).push_back(entry.emoticonUrl);
    }
  }
  return post;
}

}  // namespace

int GeneratedBlog::PostCount() const {
  int count = 0;
  for (const std::vector<Post>& page : pages) count += static_cast<int>(page.size());
  return count;
}

// Duplicates are kept: two comments by the same nickname list the same avicon twice.
std::vector<std::string> GeneratedBlog::MediaUrls() const {
  std::vector<std::string> urls;
  for (const std::vector<Post>& page : pages) {
    for (const Post& post : page) {
      const PostModel& model = post.model;
      for (const auto* list : {&model.imageUrls, &model.attachmentUrls, &model.aviconUrls,
                               &model.emoticonUrls, &model.looseEmoticonUrls}) {
        urls.insert(urls.end(), list->begin(), list->end());
      }
    }
  }
  return urls;
}

GeneratedBlog GenerateBlog(const BlogSpec& spec) {
  CheckSpec(spec);
  GeneratedBlog blog;
  blog.spec = spec;
  // Lowercasing makes ids that differ only in case give the same blog. The shape's seed is mixed
  // in by multiplying it with a fixed constant before the XOR.
  SeededRandom random(HashText(LowerCase(spec.id)) ^ (uint64_t{spec.shape.seed} * 0x9E3779B97F4A7C15ull));
  // Only the stored copy gets the default title, after seeding, so the default has no effect on
  // the random sequence.
  if (blog.spec.titleUtf8.empty()) blog.spec.titleUtf8 = spec.id + "님의 블로그";
  blog.categories = MakeCategories(random, spec.shape.categories);
  // Blogs of other kinds keep their categories but get no pages.
  if (spec.kind != BlogKind::Normal) return blog;

  int minute = NewestMinute(random);
  int logNumber = random.Between(120000000, 129999999);
  int postIndex = 0;
  for (int pageIndex = 0; pageIndex < spec.shape.listPages; ++pageIndex) {
    std::vector<Post>& page = blog.pages.emplace_back();
    for (int listNumber = 1; listNumber <= spec.shape.postsPerPage; ++listNumber) {
      page.push_back(MakePost(random, spec, blog.categories, minute, std::to_string(logNumber), listNumber,
                              postIndex++));
      // Each later post is older by Between(37, two days) minutes and has a log number smaller by
      // Between(1, 99). Both therefore fall down the list, newest first.
      minute -= random.Between(37, 2 * kMinutesPerDay);
      logNumber -= random.Between(1, 99);
    }
  }
  // With zero posts per page the loop leaves listPages empty pages behind; clearing them means
  // such a blog has no pages at all.
  if (spec.shape.postsPerPage == 0) blog.pages.clear();
  return blog;
}

}  // namespace plimo::sim
