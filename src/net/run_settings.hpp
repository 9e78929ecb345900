// The time and size bounds and the pauses of a run. The defaults are the program's; tests shorten them.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace plimo {

struct RunSettings {
  using Duration = std::chrono::milliseconds;

  // A download whose server has not answered the request by then is given up and logged.
  Duration answerBound{10000};
  // Spares the service after each fresh post image or attachment.
  Duration pauseAfterDownload{400};
  Duration pauseAfterTimeout{1000};
  // A connection that never opens, or a body that stops flowing, ends the request.
  Duration connectBound{30000};
  Duration stallBound{60000};
  // A list page that arrives empty or as a busy page is asked for again after a pause that
  // doubles each time, up to the longest pause; after the last try the run gives up.
  Duration firstRetryPause{1000};
  Duration longestRetryPause{30000};
  int listPageTries{8};

  // Whatever the service sends is bounded, so that a broken or hostile reply ends as a failed
  // request rather than exhausting memory, disk or patience.
  //
  // A page is decoded whole in memory. The largest real pages, list pages of thirty posts with
  // their scripts, are a few hundred kilobytes; 16 MB is fifty times that and keeps the run's
  // memory, with the page's converted copies, far below what a desktop can spare. The bound counts
  // decoded bytes, so it also bounds what a compression bomb can expand to.
  size_t largestPageBytes{16 * 1024 * 1024};
  // A media file goes to disk in pieces; it is bounded all the same, so that an endless body cannot
  // fill the disk. No blog attachment comes near 2 GB, and a file that outgrows the free space of
  // the disk could never be kept anyway.
  uint64_t largestFileBytes{2ULL * 1024 * 1024 * 1024};
  // A body that trickles a few bytes at a time never meets the stall bound. A page at its size
  // bound still arrives within the minute at 300 KB/s, a real one at a few kilobytes a second.
  Duration pageDeadline{60000};
  // A file at its size bound needs a little over 1 MB/s to arrive within the half hour; the
  // attachments of a blog are a thousandth of that size.
  Duration fileDeadline{30 * 60 * 1000};
  // A media body that brings less than 30 KB in any 30 s from its answer on is dropped, so that a
  // trickling service costs a run half a minute a file, not the half hour of the deadline. A real
  // link, however poor, brings a picture at many times 1 KB/s.
  uint64_t slowestFileBytesPerSecond{1024};
  Duration slowFileWindow{30000};
};

}  // namespace plimo
