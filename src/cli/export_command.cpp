/*
 * Runs the export command entirely offline. CLI11 parses the arguments in Korean, then the chosen
 * target and any base URL are checked, and the archive and output folders are made absolute
 * program paths. The archive root is then found and the target's writer is made from the finished
 * options. ReadArchive feeds that writer. Each failure on the way maps to one of the exit statuses
 * that the footer lists, and an archive whose run stopped early is still written but ends with its
 * own status.
 */
#include "cli/export_command.hpp"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "cli/korean_usage.hpp"
#include "export/archive_reader.hpp"
#include "export/export_targets.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo::cli {
namespace {

// These numbers are the ones the footer's exit status list names, so scripts can act on them.
enum ExportStatus : int {
  kWritten = 0,
  kUsage = 1,
  kNotAnArchive = 2,
  kUnwritable = 4,
  kArchiveCutShort = 6,
};

constexpr const char* kExportFooter =
    "내보낸 것은 --out 폴더에, 없으면 백업 폴더 안의 내보내기 폴더에 씁니다.\n"
    "--base-url 없이 만든 WordPress 파일은 그림과 첨부파일을 Plimo 서비스의 원래 주소에서 받아 갑니다.\n"
    "백업 폴더를 웹 서버로 보여 줄 때 (예: 백업 폴더에서 python3 -m http.server 8080)\n"
    "--base-url http://localhost:8080 처럼 그 주소를 주면 그 서버에서 받아 갑니다.\n"
    "Hugo 사이트는 내보낼 폴더 안의 hugo 폴더에 씁니다. 그 폴더에서 hugo를 실행하면 public 폴더에 사이트가 생깁니다.\n"
    "\n"
    "끝내는 상태:\n"
    "    0 내보냄\n"
    "    1 사용법 오류\n"
    "    2 백업 폴더가 아니거나 읽을 수 없음\n"
    "    4 내보낼 폴더를 만들거나 쓸 수 없음\n"
    "    6 내보냈으나 백업이 중간에 멈춘 폴더여서 빠진 글이 있을 수 있음";

// Archive messages and paths are code page 949 text, while the terminal is written UTF-8.
std::string Utf8Of(const Text& text) {
  return Cp949ToUtf8Lossy(text);
}

// Makes the argument absolute and normal, then strips trailing separators while keeping at least
// one character, so "/" stays "/" and "backup/" ends without its slash. It returns nothing when
// ProgramPath gives nothing, which the callers report as a name the Korean code page cannot hold.
std::optional<Text> AbsoluteProgramPath(const std::string& utf8) {
  const std::filesystem::path path(std::u8string(utf8.begin(), utf8.end()));
  const std::u8string absolute = std::filesystem::absolute(path).lexically_normal().u8string();
  std::string folder(absolute.begin(), absolute.end());
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return ProgramPath(folder);
}

// An address the new home can fetch from: http or https, a host, no query; kept without its last '/'.
std::optional<std::string> BaseUrlOf(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  const bool web = url.starts_with("http://") || url.starts_with("https://");
  const size_t hostStart = url.find("://") + 3;
  if (!web || url.size() <= hostStart || url.find_first_of("?#\"<>\\ \t\r\n") != std::string::npos)
    return std::nullopt;
  return url;
}

}  // namespace

int RunExportCommand(std::vector<std::string> arguments) {
  CLI::App app{"백업한 블로그를 다른 블로그로 옮길 수 있게 내보냅니다. 네트워크도 비밀번호도 쓰지 않습니다.",
               "plimo-backup export"};
  UseKoreanUsage(app);
  app.footer(kExportFooter);
  std::string to, baseUrl, out, archive;
  app.add_option("--to", to, "내보낼 형식: " + ExportTargetNames())->required();
  app.add_option("--base-url", baseUrl,
                 "백업 폴더를 보여 줄 웹 주소 (그림과 첨부파일을 거기서 받아 가게 합니다)");
  app.add_option("--out", out, "내보낼 폴더 (없으면 백업 폴더 안의 내보내기 폴더)");
  app.add_option("ARCHIVE", archive, "백업 폴더 (블로그백업, 또는 백업할 때 고른 폴더)")
      ->required()
      ->type_name("");
  // CLI11 must not see the command word. The program name is kept, index 1 is skipped and the rest
  // is passed on, so arguments needs at least one element.
  try {
    std::vector<char*> argv;
    argv.push_back(arguments.front().data());
    for (size_t index = 2; index < arguments.size(); ++index) argv.push_back(arguments[index].data());
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::Success& success) {
    return app.exit(success);
  } catch (const CLI::ParseError& error) {
    // app.exit prints the message that KoreanFailure builds, and the command ends with the usage
    // status.
    app.exit(error);
    return kUsage;
  }

  // The --to value has to name a known export target.
  const ExportTarget* target = FindExportTarget(to);
  if (target == nullptr) {
    std::cerr << "사용법 오류: --to 에는 " << ExportTargetNames() << " 중 하나를 줍니다.\n";
    return kUsage;
  }
  ExportOptions options;
  // The base URL is checked and trimmed only when given. Without one, the options keep their
  // default.
  if (!baseUrl.empty()) {
    const std::optional<std::string> base = BaseUrlOf(baseUrl);
    if (!base) {
      std::cerr << "사용법 오류: --base-url 은 http:// 또는 https:// 로 시작하는 주소여야 합니다.\n";
      return kUsage;
    }
    options.baseUrl = *base;
  }
  // A path that cannot be written in the Korean code page counts as no archive at all.
  const std::optional<Text> chosen = AbsoluteProgramPath(archive);
  if (!chosen) {
    std::cerr << "백업 폴더의 이름에 한국어 코드 페이지로 쓸 수 없는 문자가 있습니다: " << archive << "\n";
    return kNotAnArchive;
  }
  // FindArchiveFolder resolves the chosen folder to the archive root, or explains why it is none.
  const Expected<Text, ExportFailure> archiveRoot = FindArchiveFolder(*chosen);
  if (!archiveRoot) {
    std::cerr << Utf8Of(archiveRoot.error().message) << "\n";
    return kNotAnArchive;
  }
  // Without --out, the export goes to the default folder, which is derived from the archive root.
  if (out.empty()) {
    options.outFolder = DefaultExportFolder(*archiveRoot);
  } else if (const std::optional<Text> outFolder = AbsoluteProgramPath(out)) {
    options.outFolder = *outFolder;
  } else {
    // An --out name that does not convert is an output problem, so it gets the unwritable status
    // instead of the usage status.
    std::cerr << "내보낼 폴더의 이름에 한국어 코드 페이지로 쓸 수 없는 문자가 있습니다: " << out << "\n";
    return kUnwritable;
  }

  options.archiveFolder = *archiveRoot;
  // The writer is made only after every option is set, because make receives the options as they
  // stand.
  const std::unique_ptr<ExportWriter> writer = target->make(options);
  const Expected<ArchiveReading, ExportFailure> reading = ReadArchive(*archiveRoot, *writer);
  if (!reading) {
    std::cerr << Utf8Of(reading.error().message) << "\n";
    // Only a reading failure of kind NotAnArchive blames the archive. Any other kind is taken as
    // trouble writing the output.
    return reading.error().kind == ExportFailureKind::NotAnArchive ? kNotAnArchive : kUnwritable;
  }
  // The written path joins the output folder with the target's written name, shown in UTF-8.
  std::cerr << "글 " << reading->posts
            << "개를 내보냈습니다: " << Utf8Of(DisplayPath(options.outFolder + "\\" + Cp949(target->written)))
            << " (" << target->described << ")\n";
  // The export is complete for the pages that were saved, yet the run still reports the early stop
  // through its own status.
  if (reading->cutShort) {
    std::cerr << "이 백업은 중간에 멈춘 것이어서, 저장된 " << reading->listPages
              << "페이지까지만 옮겼습니다. 같은 폴더로 다시 백업해 끝까지 마친 뒤 내보내면 모두 옮깁니다.\n";
    return kArchiveCutShort;
  }
  return kWritten;
}

}  // namespace plimo::cli
