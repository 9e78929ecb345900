/*
 * Writes an archived blog as one WordPress export file. Begin makes the output folder and a
 * pending file, then writes the channel head with its author and categories. Each AddPost appends
 * a post item, then one attachment item per media file, and Finish closes the channel and commits
 * the file. Calls must come in that order, because Begin creates the file the others write to.
 * Posts and attachments share one id counter and comments another, both running across the whole
 * file, and each category keeps a single nicename for every use.
 */
#include "export/wordpress_file.hpp"

#include <map>
#include <string>
#include <string_view>

#include "blog/archive_layout.hpp"
#include "export/korean_time.hpp"
#include "export/xml_text.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

// The namespaces that the items' prefixed elements (wp:, content:, excerpt:, dc:) need; kTail
// closes both elements opened here.
constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<rss version=\"2.0\"\n"
    "\txmlns:excerpt=\"http://wordpress.org/export/1.2/excerpt/\"\n"
    "\txmlns:content=\"http://purl.org/rss/1.0/modules/content/\"\n"
    "\txmlns:wfw=\"http://wellformedweb.org/CommentAPI/\"\n"
    "\txmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
    "\txmlns:wp=\"http://wordpress.org/export/1.2/\">\n"
    "<channel>\n";
constexpr const char* kTail = "</channel>\n</rss>\n";

bool IsUnreserved(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
         byte == '-' || byte == '_' || byte == '.' || byte == '~';
}

// Lowercase hex, two digits per byte: 0x20 gives "%20", 0xEA gives "%ea".
std::string PercentEncoded(unsigned char byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return {'%', kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

// An archive path as the path of an address: each byte outside the unreserved ones escaped, '/' kept.
std::string AddressPath(std::string_view archivePath) {
  std::string path;
  for (const char character : archivePath) {
    const auto byte = static_cast<unsigned char>(character);
    // Multibyte UTF-8 characters are escaped byte by byte; for example "files/a b.zip" becomes
    // "files/a%20b.zip".
    path += IsUnreserved(byte) || byte == '/' ? std::string(1, character) : PercentEncoded(byte);
  }
  return path;
}

std::string Element(const char* name, std::string_view text) {
  return std::string("<") + name + ">" + XmlText(text) + "</" + name + ">";
}

std::string CDataElement(const char* name, std::string_view text) {
  return std::string("<") + name + ">" + XmlCData(text) + "</" + name + ">";
}

// The part after the last '/' only; a backslash does not divide the path here.
std::string FileNameOf(const std::string& archivePath) {
  const size_t slash = archivePath.rfind('/');
  return slash == std::string::npos ? archivePath : archivePath.substr(slash + 1);
}

class WordPressFile final : public ExportWriter {
 public:
  explicit WordPressFile(ExportOptions options) : options_(std::move(options)) {}

  ExportResult Begin(const ExportedBlog& blog) override {
    const EntryKind folder = KindOf(options_.outFolder);
    // A missing folder is created; a path that exists but is not a folder fails the export.
    if (folder == EntryKind::Missing ? !CreateFolder(options_.outFolder) : folder != EntryKind::Folder)
      return Unwritable();
    // What an export that was killed left behind; files of a writer still running stay.
    RemoveAbandonedPendingFiles(options_.outFolder);
    // Everything is written to this pending file, which only Finish commits.
    file_ = PendingFile::Create(options_.outFolder + "\\" + kWordPressFileName);
    if (!file_) return Unwritable();
    // Posts and comments need an author login, so a blog without an id still gets one.
    author_ = blog.blogId.empty() ? "plimo" : blog.blogId;
    siteUrl_ = kBlogAddressPrefix + blog.blogId;
    std::string head = kHead;
    head += Element("title", blog.title) + "\n" + Element("link", siteUrl_) +
            "\n<description></description>\n" +
            "<language>ko-KR</language>\n<wp:wxr_version>1.2</wp:wxr_version>\n" +
            Element("wp:base_site_url", siteUrl_) + "\n" + Element("wp:base_blog_url", siteUrl_) + "\n";
    head += "<wp:author><wp:author_id>1</wp:author_id>" + CDataElement("wp:author_login", author_) +
            CDataElement("wp:author_email", "") + CDataElement("wp:author_display_name", author_) +
            "</wp:author>\n";
    for (const std::string& category : blog.categories) head += Category(category);
    return Write(head);
  }

  ExportResult AddPost(ExportedPost post) override {
    // Posts and attachments share lastItemId_, so every wp:post_id in the file is distinct.
    const int postId = ++lastItemId_;
    // A post numbered 128889434 takes the slug "128889434"; one without a number that gets item id
    // 3 takes "post-3".
    const std::string slug = post.id != 0 ? std::to_string(post.id) : "post-" + std::to_string(postId);
    const std::string head =
        "<item>\n" + Element("title", post.title) + "\n" +
        Element("link", post.serviceAddress.empty() ? siteUrl_ : post.serviceAddress) + "\n" +
        Dates(post.date, true) + CDataElement("dc:creator", author_) + "\n" + "<guid isPermaLink=\"false\">" +
        XmlText(post.serviceAddress.empty() ? siteUrl_ + "/" + slug : post.serviceAddress) +
        "</guid>\n<description></description>\n";
    if (ExportResult written = Write(head); !written) return written;
    // The body goes out between the head and the rest of the item, so the item is never held whole
    // in memory.
    if (ExportResult written = WriteBody(post); !written) return written;
    std::string item = "\n" + CDataElement("excerpt:encoded", "") + "\n" +
                       PostFields(postId, slug, "post", 0) +
                       "<wp:comment_status>open</wp:comment_status><wp:ping_status>open</wp:ping_status>" +
                       "<wp:status>publish</wp:status><wp:is_sticky>0</wp:is_sticky>\n";
    if (!post.category.empty()) {
      const std::string& nicename = NicenameOf(post.category);
      item += "<category domain=\"category\" nicename=\"" + XmlText(nicename) + "\">" +
              XmlCData(post.category) + "</category>\n";
    }
    item += Comments(post);
    item += "</item>\n";
    int mediaIndex = 0;
    // Attachments follow the closed post item and point back to it through postId; their slugs run
    // "<slug>-1", "<slug>-2", and so on.
    for (const ExportedMedia& media : post.media) item += Attachment(media, post, postId, slug, ++mediaIndex);
    return Write(item);
  }

  ExportResult Finish() override {
    if (ExportResult written = Write(kTail); !written) return written;
    // Failing to commit reports the same error as a failed write.
    if (!file_->Commit()) return Unwritable();
    return {};
  }

 private:
  ExportResult Write(std::string_view text) {
    if (!file_->Write(text.data(), text.size())) return Unwritable();
    return {};
  }

  // A body may run to many megabytes: it takes its new addresses in its own room and is written
  // straight into the file, never copied whole.
  ExportResult WriteBody(ExportedPost& post) {
    // Addresses are rewritten before anything is written, while the body still names each file by
    // its archive path.
    PutAddresses(post);
    std::string& body = post.bodyHtml;
    KeepXmlCharacters(body);
    bool written = true;
    const auto write = [&](std::string_view piece) {
      // Once a write fails, the remaining pieces are skipped and only the result is reported.
      written = written && file_->Write(piece.data(), piece.size());
    };
    write("<content:encoded>");
    WriteCData(body, write);
    write("</content:encoded>");
    if (!written) return Unwritable();
    return {};
  }

  Unexpected<Text> Unwritable() const {
    return Unexpected(Cp949("내보낼 폴더에 파일을 쓸 수 없습니다: ") + DisplayPath(options_.outFolder));
  }

  const std::string& NicenameOf(const std::string& category) {
    const auto known = nicenames_.find(category);
    if (known != nicenames_.end()) return known->second;
    std::string nicename = CategoryNicename(category);
    if (nicename.empty()) nicename = "category";
    // Two names can make one nicename ("A b" and "a-b"), and WordPress would take them as one.
    for (int suffix = 2; taken_.count(nicename) != 0; ++suffix)
      nicename = CategoryNicename(category) + "-" + std::to_string(suffix);
    taken_.insert({nicename, category});
    // Cached by category, so the head's category list and each post's category element use the
    // same nicename.
    return nicenames_[category] = nicename;
  }

  std::string Category(const std::string& category) {
    const std::string& nicename = NicenameOf(category);
    // Term ids count only the categories listed in the head, starting at 1.
    return "<wp:category><wp:term_id>" + std::to_string(++lastTermId_) + "</wp:term_id>" +
           CDataElement("wp:category_nicename", nicename) + CDataElement("wp:category_parent", "") +
           CDataElement("wp:cat_name", category) + "</wp:category>\n";
  }

  std::string Dates(const KoreanTime& date, bool feed) const {
    // A post with no date gets no date elements at all; when UtcOf fails, the GMT element is left
    // empty.
    if (date.empty()) return {};
    std::string dates;
    if (feed)
      if (const auto feedDate = FeedDateOf(date)) dates += Element("pubDate", *feedDate) + "\n";
    dates += CDataElement("wp:post_date", date) + CDataElement("wp:post_date_gmt", UtcOf(date).value_or("")) +
             "\n";
    return dates;
  }

  static std::string PostFields(int id, const std::string& slug, const char* type, int parent) {
    return "<wp:post_id>" + std::to_string(id) + "</wp:post_id>" + CDataElement("wp:post_name", slug) +
           "<wp:post_parent>" + std::to_string(parent) + "</wp:post_parent><wp:menu_order>0</wp:menu_order>" +
           CDataElement("wp:post_type", type) + CDataElement("wp:post_password", "") + "\n";
  }

  // Where the new home fetches a file of the archive: under the base address, or at the service.
  std::string AddressOf(const ExportedMedia& media) const {
    // With no base address, the service address is used, and it may be empty.
    if (options_.baseUrl.empty()) return media.originalUrl;
    return options_.baseUrl + "/" + AddressPath(media.archivePath);
  }

  // The body's links to the archive's files lead where the new home will fetch them.
  void PutAddresses(ExportedPost& post) const {
    std::string& body = post.bodyHtml;
    for (const ExportedMedia& media : post.media) {
      const std::string address = AddressOf(media);
      if (address.empty()) continue;
      // Matched as a quoted, XML-escaped attribute value, the way the body writes its src and href
      // values.
      const std::string local = "\"" + XmlText(media.archivePath) + "\"";
      const std::string remote = "\"" + XmlText(address) + "\"";
      // The search resumes after the inserted address, so an address containing the archive path
      // is not replaced again.
      for (size_t at = body.find(local); at != std::string::npos; at = body.find(local, at + remote.size()))
        body.replace(at, local.size(), remote);
    }
  }

  // Numbered across the file, each parent before its replies as the archive lists them.
  std::string Comments(const ExportedPost& post) {
    // Maps the service's comment ids to file-wide numbers, for this post only.
    std::map<int, int> numberOf;
    std::string comments;
    for (const ExportedComment& comment : post.comments) {
      const int number = ++lastCommentId_;
      numberOf[comment.id] = number;
      // A reply gets its parent's number only when the parent came earlier in this post;
      // otherwise, or when parentId is 0, it gets 0.
      const auto parent = numberOf.find(comment.parentId);
      // A comment without a date takes its post's date.
      const KoreanTime& date = comment.date.empty() ? post.date : comment.date;
      comments +=
          "<wp:comment><wp:comment_id>" + std::to_string(number) + "</wp:comment_id>" +
          CDataElement("wp:comment_author", comment.author) + CDataElement("wp:comment_author_email", "") +
          Element("wp:comment_author_url", comment.authorUrl) + CDataElement("wp:comment_author_IP", "") +
          CDataElement("wp:comment_date", date) +
          CDataElement("wp:comment_date_gmt", UtcOf(date).value_or("")) +
          CDataElement("wp:comment_content", comment.text) + "<wp:comment_approved>1</wp:comment_approved>" +
          CDataElement("wp:comment_type", comment.relay ? "trackback" : "comment") + "<wp:comment_parent>" +
          std::to_string(parent != numberOf.end() && comment.parentId != 0 ? parent->second : 0) +
          "</wp:comment_parent><wp:comment_user_id>0</wp:comment_user_id></wp:comment>\n";
    }
    return comments;
  }

  std::string Attachment(const ExportedMedia& media, const ExportedPost& post, int postId,
                         const std::string& postSlug, int index) {
    const std::string address = AddressOf(media);
    // A file with no known address gets no attachment item, and the body keeps its archive path.
    if (address.empty()) return {};
    // Drawn from the same counter as posts, so a post's attachments take the ids right after it.
    const int id = ++lastItemId_;
    return "<item>\n" + Element("title", FileNameOf(media.archivePath)) + "\n" + Element("link", address) +
           "\n" + Dates(post.date, true) + CDataElement("dc:creator", author_) +
           "\n<guid isPermaLink=\"false\">" + XmlText(address) + "</guid>\n<description></description>\n" +
           CDataElement("content:encoded", "") + "\n" + CDataElement("excerpt:encoded", "") + "\n" +
           PostFields(id, postSlug + "-" + std::to_string(index), "attachment", postId) +
           "<wp:comment_status>closed</wp:comment_status><wp:ping_status>closed</wp:ping_status>" +
           "<wp:status>inherit</wp:status><wp:is_sticky>0</wp:is_sticky>" +
           Element("wp:attachment_url", address) +
           // Where WordPress keeps its copy, which importers of other blogs ask for too.
           "<wp:postmeta>" + CDataElement("wp:meta_key", "_wp_attached_file") +
           CDataElement("wp:meta_value", media.archivePath) + "</wp:postmeta>\n</item>\n";
  }

  ExportOptions options_;
  std::unique_ptr<PendingFile> file_;
  std::string author_;
  std::string siteUrl_;
  std::map<std::string, std::string> nicenames_;  // by category name
  // Lets a collision be seen from either side: a new category's nicename is checked against every
  // one already given out.
  std::map<std::string, std::string> taken_;      // the names, by nicename
  int lastTermId_ = 0;
  int lastItemId_ = 0;
  int lastCommentId_ = 0;
};

}  // namespace

// Uppercase ASCII is lowered, bytes of 0x80 and above are percent-encoded, and other ASCII runs
// become one '-'. For example, "Travel 2007!" gives "travel-2007-", and the trailing dash is then
// removed.
std::string CategoryNicename(std::string_view name) {
  std::string nicename;
  for (const char character : XmlCharacters(name)) {
    const auto byte = static_cast<unsigned char>(character);
    if (byte >= 'A' && byte <= 'Z')
      nicename += static_cast<char>(byte - 'A' + 'a');
    else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '_')
      nicename += character;
    else if (byte >= 0x80)
      nicename += PercentEncoded(byte);
    else if (!nicename.empty() && nicename.back() != '-')
      nicename += '-';
  }
  while (!nicename.empty() && nicename.back() == '-') nicename.pop_back();
  return nicename;
}

// The writer takes its own copy of the options.
std::unique_ptr<ExportWriter> MakeWordPressFile(const ExportOptions& options) {
  return std::make_unique<WordPressFile>(options);
}

}  // namespace plimo
