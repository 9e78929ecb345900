// What the page steps of a run show of themselves: the reporting operations they use and the
// question they ask. The front end's JobView is one.
#pragma once

#include "text/text.hpp"

namespace plimo {

// Where a run stands, as values beside the status texts: front ends and tests act on these and
// never read a status text for its meaning.
enum class RunStep {
  ListPage,      // list page `page` is asked for (again after a failed try)
  CommentPages,  // its comment and relay lists are being saved
  PageFiles,     // its images and attachments are being fetched
  FileNotSaved,  // a file was refused, timed out or was too large; the status text names it
  Finished,      // the archive is finished; the status text is the final one
};

struct RunProgress {
  RunStep step = RunStep::ListPage;
  int page = 0;        // the list page being worked on; 0 where the step does not know it
  int postsFound = 0;  // posts found on the pages so far
};

class RunView {
 public:
  virtual ~RunView() = default;

  // Reporting operations; called from the worker thread.
  virtual void SetStatusText(const Text& text) = 0;
  virtual void SetOverallPercent(int percent) = 0;
  virtual void SetFilePercent(int percent) = 0;
  virtual void ShowFileProgress(bool visible) = 0;
  virtual void SetCaptionText(const Text& text) = 0;

  // A file could not be opened for writing: true to try again, false to give up the run. The
  // caller waits for the answer.
  virtual bool AskRetry(const Text& message) = 0;

  // Called from the worker thread with every change of step.
  virtual void ReportProgress(const RunProgress&) {}
};

}  // namespace plimo
