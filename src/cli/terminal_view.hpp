// The terminal's JobView: boxes become lines on standard error, progress a live line on a
// terminal or page-level lines elsewhere.
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "job/job_view.hpp"

namespace plimo::cli {

enum class Progress { Live, Lines, Quiet };
enum class OpenArchive { Ask, Yes, No };
// Whether the run got to the end of the blog's list: only then is its final status "백업완료".
enum class RunReached { End, NotTheEnd };

class TerminalView : public JobView {
 public:
  TerminalView(Progress progress, OpenArchive openArchive, std::optional<Text> name, std::string folder);

  void SetStatusText(const Text& text) override;
  void ReportProgress(const RunProgress& progress) override;
  void SetOverallPercent(int percent) override;
  void SetFilePercent(int percent) override;
  void ShowFileProgress(bool visible) override;
  void SetCaptionText(const Text& text) override;
  void EnableBackupButton(bool enable) override;
  void ShowMessage(const Text& text) override;
  bool AskYesNo(const Text& question) override;
  bool AskRetry(const Text& message) override;
  void RequestClose() override;
  std::optional<Text> AskName() override;
  std::optional<std::string> AskFolder() override;

  // A line (UTF-8) printed above the live line, as characters only: it may quote the service.
  void PrintLine(const std::string& utf8);
  // Leaves the terminal with the live line gone, the outcome printed and the title restored.
  void Finish(RunReached reached);
  // The folders AskFolder made for --out, removed again when they are still empty.
  void RemoveMadeFoldersLeftEmpty();

 private:
  void PrintLineLocked(const std::string& utf8);
  void DrawLiveLineLocked(bool force);
  void ClearLiveLineLocked();
  void PrintFinalStatusLocked(RunReached reached);
  std::string FileBarLocked();
  bool AskOnTerminal(const std::string& question, bool defaultAnswer);

  const Progress progress_;
  const OpenArchive openArchive_;
  const std::optional<Text> name_;
  const std::string folder_;

  std::mutex mutex_;
  std::string status_;
  int lastPrintedPage_ = 0;
  // Printed last before the closing question, so that the archive's place stays on screen.
  std::string finalStatus_;
  // A box's text that the final status ends with: said once, on the final status's line.
  std::string finalStatusNote_;
  std::vector<std::filesystem::path> madeFolders_;
  int overallPercent_ = 0;
  int filePercent_ = 0;
  bool fileVisible_ = false;
  // Pieces of a file arrive while its share of the whole is unknown: the bar shows a moving mark.
  bool fileShareUnknown_ = false;
  int fileMarkStep_ = 0;
  bool liveLineShown_ = false;
  std::chrono::steady_clock::time_point lastDraw_{};
  int retriesWithoutTerminal_ = 0;
};

}  // namespace plimo::cli
