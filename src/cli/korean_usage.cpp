/*
 * Makes a CLI11 app speak Korean. Labels and the help flag are replaced, and a failure message is
 * rebuilt from CLI11's English error text by cutting it at known phrases. Option lines are padded
 * by display columns, since CLI11 pads by bytes. UseKoreanUsage has to run before options are
 * added, because the group default only reaches options added afterwards.
 */
#include "cli/korean_usage.hpp"

#include <memory>
#include <string>

#include "cli/terminal_text.hpp"

namespace plimo::cli {
namespace {

// The text of CLI11's message after its fixed English part, or nothing when the message has
// another shape.
std::string After(const std::string& message, const std::string& separator) {
  const size_t at = message.find(separator);
  return at == std::string::npos ? std::string() : message.substr(at + separator.size());
}

// An empty result means the separator is missing, and Explain takes that as a message of another
// shape.
std::string Before(const std::string& message, const std::string& separator) {
  const size_t at = message.find(separator);
  return at == std::string::npos ? std::string() : message.substr(0, at);
}

std::string Explain(const CLI::Error& error) {
  const std::string message = error.what();
  const std::string kind = error.get_name();
  // For example, "--to is required" becomes "--to 옵션이 필요합니다.".
  if (kind == "RequiredError" && !Before(message, " is required").empty())
    return Before(message, " is required") + " 옵션이 필요합니다.";
  if (kind == "ExcludesError" && !Before(message, " excludes ").empty())
    return Before(message, " excludes ") + " 옵션과 " + After(message, " excludes ") +
           " 옵션은 함께 쓸 수 없습니다.";
  // This phrase is matched for any error kind, since only its text is looked at.
  if (!After(message, "not expected: ").empty()) return "알 수 없는 인수입니다: " + After(message, "not expected: ");
  if (kind == "ArgumentMismatch" && !Before(message, ":").empty())
    return Before(message, ":") + " 옵션의 값이 없거나 맞지 않습니다.";
  // Any other shape keeps CLI11's own message inside the Korean sentence.
  return "명령줄을 읽지 못했습니다 (" + message + ").";
}

// CLI11 pads its left column by bytes; a Korean character takes three bytes and two columns.
class KoreanFormatter : public CLI::Formatter {
 public:
  // The name is padded to the column width by display columns. A name that reaches the width moves
  // its description to the next line, and each line break in the description is followed by the
  // indent so that wrapped lines align.
  std::string make_option(const CLI::Option* option, bool isPositional) const override {
    const std::string name = "  " + make_option_name(option, isPositional) + make_option_opts(option);
    const int width = static_cast<int>(get_column_width());
    const std::string indent(static_cast<size_t>(width), ' ');
    const int used = DisplayColumns(name);
    std::string line = name + (used >= width ? "\n" + indent : std::string(static_cast<size_t>(width - used), ' '));
    for (const char character : make_option_desc(option)) {
      line += character;
      if (character == '\n') line += indent;
    }
    return line + "\n";
  }
};

std::string KoreanFailure(const CLI::App*, const CLI::Error& error) {
  return "사용법 오류: " + Explain(error) + "\n도움말은 --help로 봅니다.\n";
}

}  // namespace

void UseKoreanUsage(CLI::App& app) {
  auto formatter = std::make_shared<KoreanFormatter>();
  formatter->label("Usage", "사용법");
  formatter->label("OPTIONS", "옵션");
  formatter->label("Positionals", "인수");
  formatter->label("REQUIRED", "(필수)");
  formatter->label("TEXT", "값");
  formatter->label("Excludes", "함께 쓸 수 없음");
  formatter->column_width(26);
  app.formatter(formatter);
  app.failure_message(KoreanFailure);
  // option_defaults affects only options added after this call, which is why the call has to come
  // first.
  app.option_defaults()->group("옵션");
  app.set_help_flag("-h,--help", "이 도움말을 보이고 끝냅니다");
}

}  // namespace plimo::cli
