#include "cli/terminal_view.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <thread>

#include "cli/console.hpp"
#include "cli/terminal_text.hpp"
#include "platform/codepage.hpp"

namespace plimo::cli {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kTriesWithoutTerminal = 3;
constexpr int kOverallBarWidth = 20;
constexpr int kFileBarWidth = 10;
constexpr std::string_view kFileMark = "<=>";

std::string Bar(int percent, int width) {
  const int filled = std::clamp(percent, 0, 100) * width / 100;
  std::string bar(static_cast<size_t>(width) + 2, '-');
  bar.front() = '[';
  bar.back() = ']';
  bar.replace(1, static_cast<size_t>(filled), static_cast<size_t>(filled), '#');
  return bar;
}

// A bar for bytes that arrive without a known length: a mark that goes to and fro.
std::string MovingMark(int step, int width) {
  const int room = width - static_cast<int>(kFileMark.size());
  const int cycle = std::max(1, 2 * room);
  const int place = step % cycle <= room ? step % cycle : cycle - step % cycle;
  std::string bar = "[" + std::string(static_cast<size_t>(width), ' ') + "]";
  bar.replace(static_cast<size_t>(place) + 1, kFileMark.size(), kFileMark);
  return bar;
}

// Whatever the run shows may quote the service: page titles, URLs, messages.
std::string Shown(const Text& text, LineBreaks lineBreaks) {
  return PrintableOnTerminal(Cp949ToUtf8Lossy(text), lineBreaks);
}

}  // namespace

TerminalView::TerminalView(Progress progress, OpenArchive openArchive, std::optional<Text> name,
                           std::string folder)
    : progress_(progress), openArchive_(openArchive), name_(std::move(name)), folder_(std::move(folder)) {
  if (progress_ == Progress::Live) KeepConsoleTitle();
}

void TerminalView::SetStatusText(const Text& text) {
  std::lock_guard lock(mutex_);
  // The service's addresses arrive percent-encoded; a person reads them decoded.
  status_ = PrintableOnTerminal(Cp949ToUtf8Lossy(AddressesDecoded(text)), LineBreaks::AsSpaces);
  DrawLiveLineLocked(false);
}

// A new page, and a file the service would not give, are worth a line in a log; the final status
// is kept for the end.
void TerminalView::ReportProgress(const RunProgress& progress) {
  std::lock_guard lock(mutex_);
  const bool newPage = progress.step == RunStep::ListPage && progress.page != lastPrintedPage_;
  if (progress.step == RunStep::Finished && progress_ != Progress::Quiet) finalStatus_ = status_;
  if (progress_ == Progress::Lines && (newPage || progress.step == RunStep::FileNotSaved))
    PrintLineLocked(status_);
  if (newPage) lastPrintedPage_ = progress.page;
  DrawLiveLineLocked(newPage);
}

void TerminalView::SetOverallPercent(int percent) {
  std::lock_guard lock(mutex_);
  overallPercent_ = percent;
  DrawLiveLineLocked(false);
}

// A file starts with 0 %; a further 0 % is a piece that arrived while the file's length is unknown.
void TerminalView::SetFilePercent(int percent) {
  std::lock_guard lock(mutex_);
  fileShareUnknown_ = percent == 0 && filePercent_ == 0 && fileVisible_;
  filePercent_ = percent;
  DrawLiveLineLocked(false);
}

void TerminalView::ShowFileProgress(bool visible) {
  std::lock_guard lock(mutex_);
  fileVisible_ = visible;
  fileShareUnknown_ = false;
  DrawLiveLineLocked(false);
}

void TerminalView::SetCaptionText(const Text& text) {
  if (progress_ != Progress::Live) return;
  std::lock_guard lock(mutex_);
  SetConsoleTitleText(Shown(text, LineBreaks::AsSpaces));
}

void TerminalView::EnableBackupButton(bool) {}

void TerminalView::ShowMessage(const Text& text) {
  const std::string message = PrintableOnTerminal(Cp949ToUtf8Lossy(text), LineBreaks::Keep);
  std::lock_guard lock(mutex_);
  // The final status of a run with files missing ends with the same sentence as this box.
  if (!finalStatus_.empty() && finalStatus_.ends_with(" " + message)) {
    finalStatus_.resize(finalStatus_.size() - message.size() - 1);
    finalStatusNote_ = message;
    return;
  }
  PrintLineLocked(message);
}

bool TerminalView::AskYesNo(const Text& question) {
  {
    std::lock_guard lock(mutex_);
    PrintFinalStatusLocked(RunReached::End);
  }
  if (openArchive_ != OpenArchive::Ask) {
    PrintLine(Cp949ToUtf8Lossy(question) + (openArchive_ == OpenArchive::Yes ? " 예" : " 아니요"));
    return openArchive_ == OpenArchive::Yes;
  }
  return AskOnTerminal(Shown(question, LineBreaks::Keep) + " [y/N] ", false);
}

bool TerminalView::AskRetry(const Text& message) {
  const std::string text = Shown(message, LineBreaks::Keep);
  if (IsConsole(Stream::Input)) return AskOnTerminal(text + " 다시 시도할까요? [Y/n] ", true);
  PrintLine(text);
  std::lock_guard lock(mutex_);
  if (++retriesWithoutTerminal_ >= kTriesWithoutTerminal) return false;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  return true;
}

void TerminalView::RequestClose() {}

std::optional<Text> TerminalView::AskName() {
  return name_;
}

// A folder given with --out that is not there yet is made, with its parents, as a person who
// names a new folder expects.
std::optional<std::string> TerminalView::AskFolder() {
  std::error_code error;
  const std::filesystem::path folder(std::u8string(folder_.begin(), folder_.end()));
  std::filesystem::path missing = folder;
  std::vector<std::filesystem::path> toMake;
  while (!missing.empty() && !std::filesystem::exists(missing, error)) {
    toMake.insert(toMake.begin(), missing);
    if (missing == missing.parent_path()) break;
    missing = missing.parent_path();
  }
  if (std::filesystem::create_directories(folder, error) || std::filesystem::is_directory(folder, error))
    madeFolders_ = std::move(toMake);
  return folder_;
}

void TerminalView::RemoveMadeFoldersLeftEmpty() {
  std::error_code error;
  for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder)
    if (std::filesystem::is_empty(*folder, error) && !error) std::filesystem::remove(*folder, error);
  madeFolders_.clear();
}

void TerminalView::PrintLine(const std::string& utf8) {
  std::lock_guard lock(mutex_);
  PrintLineLocked(PrintableOnTerminal(utf8, LineBreaks::Keep));
}

void TerminalView::Finish(RunReached reached) {
  std::lock_guard lock(mutex_);
  ClearLiveLineLocked();
  PrintFinalStatusLocked(reached);
  RestoreConsoleTitle();
}

// A run that stopped short of the list's end is no "백업완료"; what the final status noted stays.
void TerminalView::PrintFinalStatusLocked(RunReached reached) {
  std::string line = reached == RunReached::End ? finalStatus_ : std::string();
  if (!finalStatusNote_.empty()) line += (line.empty() ? "" : " ") + finalStatusNote_;
  finalStatus_.clear();
  finalStatusNote_.clear();
  if (line.empty()) return;
  ClearLiveLineLocked();
  std::cerr << line << '\n' << std::flush;
}

void TerminalView::PrintLineLocked(const std::string& utf8) {
  ClearLiveLineLocked();
  std::cerr << utf8 << '\n' << std::flush;
  DrawLiveLineLocked(true);
}

void TerminalView::ClearLiveLineLocked() {
  if (!liveLineShown_) return;
  std::cerr << "\r\033[K" << std::flush;
  liveLineShown_ = false;
}

void TerminalView::DrawLiveLineLocked(bool force) {
  if (progress_ != Progress::Live) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - lastDraw_ < kRedrawInterval) return;
  lastDraw_ = now;
  std::string line = Bar(overallPercent_, kOverallBarWidth) + " " + std::to_string(overallPercent_) + "%";
  if (fileVisible_) line += "  " + FileBarLocked();
  line += "  ";
  // The last column stays free: a terminal that wraps there would break the line in two.
  const int room = ConsoleColumns() - 1 - DisplayColumns(line);
  line = room > 0 ? line + ShortenInMiddle(status_, room) : CutToColumns(line, ConsoleColumns() - 1);
  std::cerr << "\r" << line << "\033[K" << std::flush;
  liveLineShown_ = true;
}

std::string TerminalView::FileBarLocked() {
  if (fileShareUnknown_) return MovingMark(fileMarkStep_++, kFileBarWidth) + "     ";
  const std::string percent = std::to_string(filePercent_) + "%";
  return Bar(filePercent_, kFileBarWidth) + std::string(5 - std::min<size_t>(4, percent.size()), ' ') + percent;
}

bool TerminalView::AskOnTerminal(const std::string& question, bool defaultAnswer) {
  {
    std::lock_guard lock(mutex_);
    ClearLiveLineLocked();
    std::cerr << question << std::flush;
  }
  std::string answer;
  // Without a person at the keyboard nothing is agreed to.
  if (!IsConsole(Stream::Input) || !std::getline(std::cin, answer)) {
    std::cerr << "n\n";
    return false;
  }
  if (answer.empty()) return defaultAnswer;
  return answer[0] == 'y' || answer[0] == 'Y';
}

}  // namespace plimo::cli
