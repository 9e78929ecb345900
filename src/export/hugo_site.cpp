#include "export/hugo_site.hpp"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/archive_file.hpp"
#include "export/archive_redirects.hpp"
#include "export/clean_text.hpp"
#include "export/hugo_layout.hpp"
#include "export/hugo_page.hpp"
#include "export/site_body.hpp"
#include "export/site_names.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

Text ProgramRelative(std::string_view slashed) {
  Text path(slashed);
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// An address at the service that a page may link as it stands.
bool IsPlainWebAddress(std::string_view address) {
  if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) return false;
  for (unsigned char c : address)
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\') return false;
  return true;
}

std::string AsciiOnly(std::string_view name) {
  std::string ascii;
  for (unsigned char c : name)
    if (c < 0x80) ascii += static_cast<char>(c);
  return ascii;
}

class HugoSite final : public ExportWriter {
 public:
  HugoSite(Text exportFolder, Text archiveFolder)
      : exportFolder_(std::move(exportFolder)),
        siteFolder_(exportFolder_ + "\\" + kHugoSiteFolder),
        archiveFolder_(std::move(archiveFolder)) {}

  ExportResult Begin(const ExportedBlog& blog) override {
    if (ExportResult made = MakeFolder(exportFolder_); !made) return made;
    for (const char* folder : {"", "\\layouts", "\\layouts\\_default", "\\layouts\\partials", "\\static",
                               "\\content", "\\content\\posts"})
      if (ExportResult made = MakeFolder(siteFolder_ + folder); !made) return made;
    if (ExportResult written = WriteSiteFile("hugo.toml", Configuration(blog)); !written) return written;
    for (const SiteFile& file : HugoLayoutFiles())
      if (ExportResult written = WriteSiteFile(file.path, file.contents); !written) return written;
    return {};
  }

  ExportResult AddPost(ExportedPost post) override {
    const std::string folder = BundleFolderName(post.id, bundleFolders_);
    const Text bundle = siteFolder_ + "\\content\\posts\\" + folder;
    if (ExportResult made = MakeFolder(bundle); !made) return made;

    HugoPageParts parts;
    std::vector<MovedLink> links;
    std::set<std::string> takenNames = {"index.html"};
    std::set<std::string> bundled;  // a picture the post shows twice is copied once
    for (const ExportedMedia& media : post.media) {
      if (!bundled.insert(media.archivePath).second) continue;
      const std::string name =
          media.picture ? FileNameOf(media.archivePath) : AttachmentName(post.bodyHtml, media);
      Expected<std::string, Text> target = BundleMedia(media, name, bundle, takenNames);
      if (!target) return Unexpected(target.error());
      if (target->empty()) continue;
      links.push_back({media.archivePath, *target});
      if (!media.picture) parts.attachments.push_back({name, *target});
    }
    // The body as the archive held it is let go once the site's is made: a large one would stand
    // twice in memory.
    const std::string body = SiteBody(std::exchange(post.bodyHtml, {}), links);
    if (std::optional<std::string> alias = AliasPath(post.serviceAddress)) parts.aliases.push_back(*alias);
    if (std::optional<ArchiveAddress> address = SplitArchiveAddress(post.archiveAddress))
      postsOfArchivePage_[address->page].push_back({address->fragment, folder, post.title.substr(0, 400)});
    return WriteFile(bundle + "\\index.html", {HugoFrontMatter(post, parts), body, "\n"});
  }

  ExportResult Finish() override {
    for (const auto& [page, posts] : postsOfArchivePage_)
      if (ExportResult written = WriteFile(siteFolder_ + "\\static\\" + page, {ArchivePageRedirect(posts)});
          !written)
        return written;
    return {};
  }

 private:
  static std::string Configuration(const ExportedBlog& blog) {
    const std::string& title = !blog.title.empty() ? blog.title : blog.blogId;
    return "baseURL = \"/\"\n"
           "languageCode = \"ko\"\n"
           "defaultContentLanguage = \"ko\"\n"
           "title = " +
           JsonString(title, LineBreaks::AsSpaces) +
           "\n"
           // So that the built site also reads well opened from its folder, without a web server.
           "relativeURLs = true\n"
           // Korean words are not divided by spaces the way the summaries count them.
           "hasCJKLanguage = true\n"
           "\n[taxonomies]\n"
           "  category = \"categories\"\n";
  }

  static std::string FileNameOf(std::string_view archivePath) {
    const size_t slash = archivePath.rfind('/');
    return CleanUtf8(slash == std::string_view::npos ? archivePath : archivePath.substr(slash + 1),
                     LineBreaks::AsSpaces);
  }

  // An attachment by the name its link shows, with the ending of the saved file.
  static std::string AttachmentName(std::string_view bodyHtml, const ExportedMedia& media) {
    const std::string saved = FileNameOf(media.archivePath);
    const std::string shown = LinkTextOf(bodyHtml, media.archivePath);
    if (shown.empty()) return saved;
    const size_t dot = saved.rfind('.');
    const std::string ending = dot == std::string::npos ? std::string() : saved.substr(dot);
    const bool endsAlike =
        shown.size() >= ending.size() &&
        std::equal(ending.rbegin(), ending.rend(), shown.rbegin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    return endsAlike ? shown : shown + ending;
  }

  // Copies one picture or attachment into the bundle under a name made of fileName. What the body
  // links it by from now on: its copy, its address at the service when the archive lacks it, or
  // nothing.
  Expected<std::string, Text> BundleMedia(const ExportedMedia& media, const std::string& fileName,
                                          const Text& bundle, std::set<std::string>& takenNames) {
    const std::unique_ptr<RegularFileReader> source = OpenArchiveFile(archiveFolder_, media.archivePath);
    if (!source) return IsPlainWebAddress(media.originalUrl) ? media.originalUrl : std::string();
    std::string name = BundleFileName(fileName, takenNames);
    std::optional<Text> programName = Utf8ToCp949(name);
    if (!programName) {
      name = BundleFileName(AsciiOnly(name), takenNames);
      programName = name;
    }
    if (ExportResult copied = CopyFile(*source, bundle + "\\" + *programName); !copied)
      return Unexpected(copied.error());
    return name;
  }

  ExportResult CopyFile(RegularFileReader& source, const Text& path) {
    const std::unique_ptr<PendingFile> copy = PendingFile::Create(path);
    if (!copy) return NotWritten(path);
    char buffer[65536];
    while (true) {
      const std::optional<size_t> count = source.Read(buffer, sizeof buffer);
      if (!count) return Unexpected(Format(Cp949("보관된 파일을 읽지 못했습니다: %s"), DisplayPath(path)));
      if (*count == 0) break;
      if (!copy->Write(buffer, *count)) return NotWritten(path);
    }
    return copy->Commit() ? ExportResult() : NotWritten(path);
  }

  ExportResult MakeFolder(const Text& path) {
    // A link or anything but a folder of its own is refused, so that nothing is written outside.
    if (CreateFolder(path) && KindOf(path) == EntryKind::Folder) return {};
    return Unexpected(Format(Cp949("내보낼 폴더를 만들지 못했습니다: %s"), DisplayPath(path)));
  }

  ExportResult WriteSiteFile(std::string_view relativePath, std::string_view contents) {
    return WriteFile(siteFolder_ + "\\" + ProgramRelative(relativePath), {contents});
  }

  // The contents in pieces, written one after the other, so that a large body is not copied to
  // join them.
  ExportResult WriteFile(const Text& path, std::initializer_list<std::string_view> contents) {
    const std::unique_ptr<PendingFile> file = PendingFile::Create(path);
    bool written = file != nullptr;
    for (const std::string_view piece : contents) written = written && file->Write(piece.data(), piece.size());
    if (written && file->Commit()) return {};
    return NotWritten(path);
  }

  static Unexpected<Text> NotWritten(const Text& path) {
    return Unexpected(Format(Cp949("내보낼 파일을 쓰지 못했습니다: %s"), DisplayPath(path)));
  }

  const Text exportFolder_;
  const Text siteFolder_;
  const Text archiveFolder_;
  std::set<std::string> bundleFolders_;
  std::map<std::string, std::vector<MovedPost>> postsOfArchivePage_;
};

}  // namespace

std::unique_ptr<ExportWriter> MakeHugoSite(const Text& exportFolder, const Text& archiveFolder) {
  return std::make_unique<HugoSite>(exportFolder, archiveFolder);
}

}  // namespace plimo
