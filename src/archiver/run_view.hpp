// What the page steps of a run show of themselves: the reporting operations they use and the
// question they ask. The front end's JobView is one.
#pragma once

#include "text/text.hpp"

namespace plimo {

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
};

}  // namespace plimo
