/*
 * Builds the JSON front matter of a Hugo content page from an exported post. HugoFrontMatter
 * writes the title, then the date through ZonedDate, the category, aliases, service address and
 * attachments when present. It then writes the comments threaded by InThreadOrder and the relays
 * in archive order, both as CommentEntry objects. Keys are left out when empty, so that the
 * templates' with blocks skip their sections.
 */
#include "export/hugo_page.hpp"

#include <algorithm>
#include <cctype>
#include <map>

#include "export/clean_text.hpp"
#include "export/site_names.hpp"

namespace plimo {
namespace {

// Replies deeper than this are drawn at this depth, so a long exchange stays readable on a phone.
constexpr int kDeepestIndent = 4;

struct ThreadedComment {
  const ExportedComment* comment;
  int depth;
};

// Comments in the order of their threads: each followed by its replies, at their depth. A reply whose
// parent is unknown or not before it (which a sound archive never lists) stands on its own.
std::vector<ThreadedComment> InThreadOrder(const std::vector<ExportedComment>& comments) {
  // Replies by parent id, and the ids met so far, so that a reply is attached only to a comment
  // listed before it.
  std::map<int, std::vector<const ExportedComment*>> repliesTo;
  std::map<int, bool> seen;
  std::vector<const ExportedComment*> roots;
  for (const ExportedComment& comment : comments) {
    if (comment.relay) continue;
    // A reply that names itself or a parent not yet seen becomes a root. E.g. ids 1, 2 (parent 1),
    // 3 (parent 5): 1 and 3 are roots, and 2 is a reply of 1.
    if (comment.parentId != 0 && seen.count(comment.parentId) && comment.parentId != comment.id)
      repliesTo[comment.parentId].push_back(&comment);
    else
      roots.push_back(&comment);
    seen[comment.id] = true;
  }
  std::vector<ThreadedComment> ordered;
  std::vector<ThreadedComment> pending;
  // Depth-first with an explicit stack: roots and replies are pushed in reverse so they pop in
  // archive order. E.g. 1, 2 (parent 1), 3 (parent 1), 4 comes out as 1, 2, 3, 4 at depths 0, 1,
  // 1, 0.
  for (auto root = roots.rbegin(); root != roots.rend(); ++root) pending.push_back({*root, 0});
  while (!pending.empty()) {
    const ThreadedComment next = pending.back();
    pending.pop_back();
    ordered.push_back(next);
    const auto replies = repliesTo.find(next.comment->id);
    if (replies == repliesTo.end()) continue;
    for (auto reply = replies->second.rbegin(); reply != replies->second.rend(); ++reply)
      pending.push_back({*reply, next.depth + 1});
    repliesTo.erase(replies);  // two comments under one id answer for their replies once
  }
  return ordered;
}

// A comment's date as a reader is shown it: to the minute, as the service showed it.
std::string ShownDate(const KoreanTime& date) {
  // Cuts "YYYY-MM-DD HH:MM:SS" to its first 16 characters; a date that ZonedDate rejects is shown
  // as it stands.
  return ZonedDate(date) ? date.substr(0, 16) : date;
}

std::string CommentEntry(const ExportedComment& comment, int depth) {
  std::string entry = "{\"author\": " + JsonString(comment.author, LineBreaks::AsSpaces) +
                      ", \"date\": " + JsonString(ShownDate(comment.date), LineBreaks::AsSpaces);
  // Relays get no depth key; a comment's depth is capped at kDeepestIndent, the deepest class the
  // stylesheet indents.
  if (!comment.relay) entry += ", \"depth\": " + std::to_string(std::min(depth, kDeepestIndent));
  if (!comment.authorUrl.empty())
    entry += ", \"url\": " + JsonString(comment.authorUrl, LineBreaks::AsSpaces);
  // Only the text keeps its line breaks, which the template shows with pre-wrap.
  return entry + ", \"text\": " + JsonString(comment.text, LineBreaks::Keep) + "}";
}

template <class Items, class Entry>
std::string JsonList(const Items& items, Entry entry) {
  std::string list = "[";
  // Each item goes on its own indented line; no items give "[]", since the list then still holds
  // only its bracket.
  for (const auto& item : items) list += (list.size() > 1 ? ",\n    " : "\n    ") + entry(item);
  return list + (list.size() > 1 ? "\n  ]" : "]");
}

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !text.empty();
}

}  // namespace

std::optional<std::string> ZonedDate(const KoreanTime& date) {
  const std::string_view text = date;
  // Only the two lengths a date takes: minutes alone, or minutes with seconds.
  if (text.size() != 16 && text.size() != 19) return std::nullopt;
  const bool shaped = AllDigits(text.substr(0, 4)) && text[4] == '-' && AllDigits(text.substr(5, 2)) &&
                      text[7] == '-' && AllDigits(text.substr(8, 2)) && text[10] == ' ' &&
                      AllDigits(text.substr(11, 2)) && text[13] == ':' && AllDigits(text.substr(14, 2)) &&
                      (text.size() == 16 || (text[16] == ':' && AllDigits(text.substr(17, 2))));
  if (!shaped) return std::nullopt;
  const int month = std::stoi(date.substr(5, 2)), day = std::stoi(date.substr(8, 2));
  const int hour = std::stoi(date.substr(11, 2)), minute = std::stoi(date.substr(14, 2));
  const int second = text.size() == 19 ? std::stoi(date.substr(17, 2)) : 0;
  // Each field is held to its own range; e.g. "2010-13-01 10:00" fails on the month.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  // E.g. "2010-05-03 14:07" becomes "2010-05-03T14:07:00+09:00"; when seconds are present, ":SS"
  // is kept as written.
  return date.substr(0, 10) + "T" + date.substr(11, 5) + (text.size() == 19 ? date.substr(16) : ":00") +
         "+09:00";
}

std::string HugoFrontMatter(const ExportedPost& post, const HugoPageParts& parts) {
  std::string page = "{\n  \"title\": " + JsonString(post.title, LineBreaks::AsSpaces);
  if (const std::optional<std::string> date = ZonedDate(post.date))
    page += ",\n  \"date\": \"" + *date + "\"";
  if (const std::string term = CategoryTerm(post.category); !term.empty())
    page += ",\n  \"categories\": [" + JsonString(term, LineBreaks::AsSpaces) + "]";
  if (!parts.aliases.empty())
    page += ",\n  \"aliases\": " + JsonList(parts.aliases, [](const std::string& alias) {
              return JsonString(alias, LineBreaks::AsSpaces);
            });
  if (!post.serviceAddress.empty())
    page += ",\n  \"serviceaddress\": " + JsonString(post.serviceAddress, LineBreaks::AsSpaces);
  if (!parts.attachments.empty())
    page += ",\n  \"attachments\": " + JsonList(parts.attachments, [](const BundledAttachment& attachment) {
              return "{\"name\": " + JsonString(attachment.name, LineBreaks::AsSpaces) +
                     ", \"file\": " + JsonString(attachment.file, LineBreaks::AsSpaces) + "}";
            });
  // Relays are skipped by the threading and collected next in archive order at depth 0, so the two
  // lists share no entry.
  const std::vector<ThreadedComment> comments = InThreadOrder(post.comments);
  if (!comments.empty())
    page += ",\n  \"comments\": " + JsonList(comments, [](const ThreadedComment& threaded) {
              return CommentEntry(*threaded.comment, threaded.depth);
            });
  std::vector<const ExportedComment*> relays;
  for (const ExportedComment& comment : post.comments)
    if (comment.relay) relays.push_back(&comment);
  if (!relays.empty())
    page += ",\n  \"relays\": " +
            JsonList(relays, [](const ExportedComment* relay) { return CommentEntry(*relay, 0); });
  return page + "\n}\n";
}

}  // namespace plimo
