#include "cli/terminal_view.hpp"

#include <algorithm>
#include <atomic>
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

// The run writes its progress into the title; xterm's title stack keeps the one it replaces.
constexpr char kSaveTitle[] = "\033[22;0t";
constexpr char kRestoreTitle[] = "\033[23;0t";
std::atomic<bool> titleSaved{false};

// Korean syllables take two columns; the rest of what the service shows takes one.
std::string CutToColumns(const std::string& utf8, int columns) {
  int used = 0;
  size_t end = 0;
  while (end < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[end]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const int width = length >= 3 ? 2 : 1;
    if (used + width > columns) break;
    used += width;
    end += length;
  }
  return utf8.substr(0, end);
}

std::string Bar(int percent, int width) {
  const int filled = std::clamp(percent, 0, 100) * width / 100;
  std::string bar(static_cast<size_t>(width) + 2, '-');
  bar.front() = '[';
  bar.back() = ']';
  bar.replace(1, static_cast<size_t>(filled), static_cast<size_t>(filled), '#');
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
  if (progress_ == Progress::Live && !titleSaved.exchange(true)) std::cerr << kSaveTitle << std::flush;
}

void RestoreTerminalTitle() {
  if (!titleSaved.exchange(false)) return;
  WriteErrorAtOnce(std::string_view(kRestoreTitle, sizeof kRestoreTitle - 1));
}

void TerminalView::SetStatusText(const Text& text) {
  std::lock_guard lock(mutex_);
  status_ = Shown(text, LineBreaks::AsSpaces);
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

void TerminalView::SetFilePercent(int percent) {
  std::lock_guard lock(mutex_);
  filePercent_ = percent;
  DrawLiveLineLocked(false);
}

void TerminalView::ShowFileProgress(bool visible) {
  std::lock_guard lock(mutex_);
  fileVisible_ = visible;
  DrawLiveLineLocked(false);
}

void TerminalView::SetCaptionText(const Text& text) {
  if (progress_ != Progress::Live) return;
  std::lock_guard lock(mutex_);
  std::cerr << "\033]0;" << Shown(text, LineBreaks::AsSpaces) << "\007" << std::flush;
}

void TerminalView::EnableBackupButton(bool) {}

void TerminalView::ShowMessage(const Text& text) {
  PrintLine(Cp949ToUtf8Lossy(text));
}

bool TerminalView::AskYesNo(const Text& question) {
  {
    std::lock_guard lock(mutex_);
    PrintFinalStatusLocked();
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

void TerminalView::Finish() {
  std::lock_guard lock(mutex_);
  ClearLiveLineLocked();
  PrintFinalStatusLocked();
  RestoreTerminalTitle();
}

void TerminalView::PrintFinalStatusLocked() {
  if (finalStatus_.empty()) return;
  ClearLiveLineLocked();
  std::cerr << finalStatus_ << '\n' << std::flush;
  finalStatus_.clear();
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
  std::string line = Bar(overallPercent_, 20) + " " + std::to_string(overallPercent_) + "%";
  if (fileVisible_) line += "  " + Bar(filePercent_, 10) + " " + std::to_string(filePercent_) + "%";
  line += "  " + status_;
  std::cerr << "\r" << CutToColumns(line, ConsoleColumns() - 1) << "\033[K" << std::flush;
  liveLineShown_ = true;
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
