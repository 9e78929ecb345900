#include "export/archive_reader.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "blog/archive_layout.hpp"
#include "blog/page_markers.hpp"
#include "export/comment_list.hpp"
#include "export/korean_time.hpp"
#include "export/post_body.hpp"
#include "index/book_images.hpp"
#include "index/html_document.hpp"
#include "index/post_blocks.hpp"
#include "index/post_parts.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

// No page that a run saves is larger: the fetch refuses larger ones, and the parser holds pages within
// the same bound. A larger file was not written by a run and is not read whole.
constexpr uint64_t kLargestSavedPage = 32u << 20;

constexpr const char* kIndexTitleStart = "<a href='P1.html'>";
constexpr const char* kIndexTitleEnd = "</a>";
constexpr const char* kPostAnchorStart = "<a name=\"";

std::optional<Text> ReadSavedPage(const Text& path) {
  const std::unique_ptr<RegularFileReader> reader = RegularFileReader::Open(path);
  if (!reader || reader->size() > kLargestSavedPage) return std::nullopt;
  Text page(static_cast<size_t>(reader->size()), '\0');
  size_t filled = 0;
  while (filled < page.size()) {
    const std::optional<size_t> read = reader->Read(page.data() + filled, page.size() - filled);
    if (!read) return std::nullopt;
    if (*read == 0) break;
    filled += *read;
  }
  page.resize(filled);
  return page;
}

bool LooksLikeArchive(const Text& folder) {
  return FileExists(ListPagePath(folder, 1)) ||
         (FileExists(folder + "\\index.html") && FileExists(folder + "\\paper.css"));
}

Unexpected<ExportFailure> NotAnArchive(const Text& folder) {
  return Unexpected(ExportFailure{ExportFailureKind::NotAnArchive,
                                  Cp949("백업 폴더가 아닙니다: ") + DisplayPath(folder) +
                                      Cp949(" 에 백업한 목록 페이지(P1.html)가 없습니다. 백업할 때 고른 "
                                            "폴더나 그 안의 블로그백업 폴더를 주세요.")});
}

// The text between start and end after `from`, empty when either is missing.
Text Between(const Text& page, const Text& start, const Text& end, int from = 0) {
  const int begin = Find(page, start, from);
  if (begin < 0) return {};
  const int textStart = begin + static_cast<int>(start.size());
  const int stop = Find(page, end, textStart);
  return stop < 0 ? Text()
                  : page.substr(static_cast<size_t>(textStart), static_cast<size_t>(stop - textStart));
}

// The category links of the list pages carry the blog's ID.
std::string BlogIdOf(const Text& firstPage) {
  const Text keyStart = kCategoryKeyStart;
  const Text linkStart = keyStart.substr(0, keyStart.find("%s"));
  return Cp949ToUtf8Lossy(Between(firstPage, linkStart, "'"));
}

std::string BlogTitleOf(const Text& archiveRoot) {
  const std::optional<Text> index = ReadSavedPage(archiveRoot + "\\index.html");
  return index ? PlainTextOf(Between(*index, kIndexTitleStart, kIndexTitleEnd)) : std::string();
}

// The categories in the order the pages first show them, read before the first post is handed on.
void AddCategoriesOf(const Text& page, std::vector<std::string>& categories) {
  for (int at = Find(page, kCategoryNameStart); at >= 0; at = Find(page, kCategoryNameStart, at + 1)) {
    const std::string name = PlainTextOf(Between(page, kCategoryNameStart, kCategoryNameEnd, at));
    if (!name.empty() && std::find(categories.begin(), categories.end(), name) == categories.end())
      categories.push_back(name);
  }
}

// The list pages of the archive run from P1.html to the first page that is missing or holds no post:
// the page after the last only leads back to the first, and pages beyond it are left from an earlier,
// longer run.
template <class Visit>
int ForEachListPage(const Text& archiveRoot, Visit&& visit) {
  int page = 1;
  for (;; ++page) {
    std::optional<Text> saved = ReadSavedPage(ListPagePath(archiveRoot, page));
    if (!saved || Find(*saved, kTitleStart) < 0) break;
    if (!visit(page, std::move(*saved))) break;
  }
  return page - 1;
}

int PostNumberOf(const Text& markup) {
  const Text number = Between(markup, kPostAnchorStart, "\"");
  return number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != Text::npos
             ? 0
             : std::atoi(number.c_str());
}

// Where a list page's link to a saved comment page leads in the archive. Earlier versions linked each
// by its full path on the machine that wrote the archive, which only its last two names still tell.
std::optional<std::string> CommentPageLocation(const std::string& link) {
  constexpr std::string_view kFolder = "comment/";
  std::optional<std::string> location = ArchiveLocation(link, "");
  if (!location) {
    std::string slashed = link;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const size_t folder = slashed.rfind("/" + std::string(kFolder));
    if (folder != std::string::npos) location = ArchiveLocation(slashed.substr(folder + 1), "");
  }
  if (!location || !location->starts_with(kFolder) ||
      location->find('/', kFolder.size()) != std::string::npos)
    return std::nullopt;
  return location;
}

std::vector<ExportedComment> CommentsOf(const PostParts& parts, const Text& archiveRoot) {
  std::vector<ExportedComment> comments;
  for (const CommentPageLink& link : parts.commentPages) {
    const std::optional<std::string> location = CommentPageLocation(link.location);
    if (!location) continue;
    const std::optional<Text> path = ArchiveFilePath(archiveRoot, *location);
    if (const std::optional<Text> saved = path ? ReadSavedPage(*path) : std::nullopt)
      AppendCommentList(*saved, comments);
  }
  return comments;
}

ExportedPost PostOf(int page, const PostBlock& block, const PostParts& parts, const Text& archiveRoot,
                    const std::string& blogId) {
  ExportedPost post;
  post.id = PostNumberOf(block.markup);
  post.title = parts.title;
  post.date = FindKoreanTime(parts.date).value_or("");
  post.category = parts.category;
  PostBody body = ReadPostBody(parts.container, parts.shownApart, archiveRoot, block.markup.size());
  post.bodyHtml = std::move(body.html);
  post.media = std::move(body.media);
  post.archiveAddress = "P" + std::to_string(page) + ".html";
  if (post.id != 0) {
    post.archiveAddress += "#" + std::to_string(post.id);
    if (!blogId.empty())
      post.serviceAddress = kBlogAddressPrefix + blogId + "/" + std::to_string(post.id);
  }
  post.comments = CommentsOf(parts, archiveRoot);
  return post;
}

// The post of a block, nothing for a block that is not one. Its parsed document is let go here,
// before the post is written: of a large post, it is as large as the body.
std::optional<ExportedPost> ReadPost(int page, const PostBlock& block, const Text& archiveRoot,
                                     const std::string& blogId) {
  const HtmlDocument parsedBlock = ParsePostBlock(block);
  const std::optional<PostParts> parts = ReadPostParts(block, parsedBlock);
  if (!parts) return std::nullopt;
  return PostOf(page, block, *parts, archiveRoot, blogId);
}

}  // namespace

Expected<Text, ExportFailure> FindArchiveFolder(const Text& folder) {
  if (KindOf(folder) != EntryKind::Folder) return NotAnArchive(folder);
  if (LooksLikeArchive(folder)) return folder;
  const Text inside = ArchivePath(folder, kArchiveFolderName);
  if (KindOf(inside) == EntryKind::Folder && LooksLikeArchive(inside)) return inside;
  return NotAnArchive(folder);
}

Expected<ArchiveReading, ExportFailure> ReadArchive(const Text& archiveRoot, ExportWriter& writer) {
  ArchiveReading reading;
  // Only a run that reached its end writes the help contents.
  reading.cutShort = !FileExists(ArchivePath(archiveRoot, kHelpContentsName));

  ExportedBlog blog;
  ForEachListPage(archiveRoot, [&](int page, Text saved) {
    if (page == 1) blog.blogId = BlogIdOf(saved);
    AddCategoriesOf(saved, blog.categories);
    return true;
  });
  blog.title = BlogTitleOf(archiveRoot);
  if (blog.title.empty()) blog.title = blog.blogId;
  const auto writeFailed = [](const ExportResult& result) {
    return Unexpected(ExportFailure{ExportFailureKind::WriteFailed, result.error()});
  };
  if (ExportResult begun = writer.Begin(blog); !begun) return writeFailed(begun);

  std::optional<ExportResult> failed;
  reading.listPages = ForEachListPage(archiveRoot, [&](int page, Text saved) {
    // The page is let go once it is cut: its blocks hold all of it that is read.
    for (const PostBlock& block : CutIntoPostBlocks(Text(std::move(saved)))) {
      std::optional<ExportedPost> post = ReadPost(page, block, archiveRoot, blog.blogId);
      if (!post) continue;
      ExportResult added = writer.AddPost(std::move(*post));
      if (!added) {
        failed = std::move(added);
        return false;
      }
      ++reading.posts;
    }
    return true;
  });
  if (failed) return writeFailed(*failed);
  if (ExportResult finished = writer.Finish(); !finished) return writeFailed(finished);
  return reading;
}

}  // namespace plimo
