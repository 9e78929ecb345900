// plimo-sim: serves generated Plimo blogs on 127.0.0.1 as a proxy, for tests, demos and trying the program.
#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/simulator.hpp"

namespace {

using plimo::sim::BlogKind;
using plimo::sim::FaultKind;
using plimo::sim::FaultSpec;

// Maps the word before the first colon of a --fault value to its kind; a word not in this table
// makes ParseFault throw, and main reports it and exits with 1.
const std::map<std::string, FaultKind> kFaultNames = {
    {"hang", FaultKind::Hang},
    {"401", FaultKind::Status401},
    {"404", FaultKind::Status404},
    {"empty", FaultKind::Empty},
    {"busy", FaultKind::Busy503},
    {"chunked", FaultKind::NoContentLength},
    {"slow", FaultKind::SlowBody},
    {"redirect", FaultKind::Redirect},
    {"close", FaultKind::CloseMidBody},
    {"bomb", FaultKind::GzipBomb},
    {"endless", FaultKind::EndlessBody},
    {"huge-length", FaultKind::HugeContentLength},
    {"trickle", FaultKind::Trickle},
    {"escapes", FaultKind::EscapeSequences},
    {"maintenance", FaultKind::MaintenancePage},
    {"repeat", FaultKind::RepeatedFirstPage},
    {"redirect-to", FaultKind::RedirectTo},
    {"oversized", FaultKind::OversizedPage},
    {"escaped-media-url", FaultKind::EscapedMediaUrl},
    {"oldest-first", FaultKind::OldestFirst},
    {"tab-status", FaultKind::TabInStatusLine},
    {"two-locations", FaultKind::TwoLocations},
    {"late-reply", FaultKind::LateExtraReply},
    {"unasked-408", FaultKind::Unasked408},
    {"update-link", FaultKind::UpdateLink},
    {"broken-picture", FaultKind::BrokenPicture},
};

// "kind:url-part[:times]", times -1 for every matching request; "redirect-to:url-part:times:location"
// names where the redirect goes (tab-status and two-locations alike), "update-link:...:location" the link.
FaultSpec ParseFault(const std::string& text) {
  const size_t first = text.find(':');
  if (first == std::string::npos) throw std::invalid_argument("a fault is KIND:URL-PART[:TIMES]: " + text);
  const auto kind = kFaultNames.find(text.substr(0, first));
  if (kind == kFaultNames.end()) throw std::invalid_argument("unknown fault kind in " + text);
  FaultSpec fault;
  fault.kind = kind->second;
  const size_t second = text.find(':', first + 1);
  fault.urlPart =
      text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  // With no second colon, as in "404:PostList", times keeps FaultSpec's default and the location
  // stays unset.
  if (second == std::string::npos) return fault;
  const size_t third = text.find(':', second + 1);
  // std::stoi throws on text that is not a number, such as "404:PostList:x", and that exception
  // reaches main's catch like the ones above.
  fault.times =
      std::stoi(text.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1));
  // Everything after the third colon, further colons included, is the location.
  if (third != std::string::npos) fault.location = text.substr(third + 1);
  return fault;
}

// Blocks the stop signals in every thread, so that only the wait below receives them.
sigset_t BlockStopSignals() {
  // New threads inherit the calling thread's signal mask, so this has to run before the Simulator
  // starts its threads, as main does.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // With SIGPIPE ignored, writing to a socket the client has closed fails the write instead of
  // ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  return signals;
}

void ServeUntilStopped(const plimo::sim::Simulator& simulator, const sigset_t& signals, int idleExitSeconds) {
  // 200 ms, so an idle exit comes at most about one tick after the idle time runs out.
  const timespec tick{0, 200 * 1000 * 1000};
  // sigtimedwait returns the signal's number when SIGINT or SIGTERM arrives and a negative value
  // when the tick runs out, so only a stop signal ends the loop from here.
  while (sigtimedwait(&signals, nullptr, &tick) < 0) {
    // With idle exit off, the loop only waits for a signal.
    if (idleExitSeconds <= 0) continue;
    // Example: with --idle-exit 30, the first tick at least 30 seconds after the last request, or
    // after Start, returns.
    if (std::chrono::steady_clock::now() - simulator.LastActivity() >= std::chrono::seconds(idleExitSeconds))
      return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "A local stand-in for the Plimo blog service. It serves generated blogs on 127.0.0.1 as an HTTP proxy "
      "that answers for every service host itself and forwards nothing. The first line it prints is the "
      "http_proxy value to use. Without --blog it serves the sample blog \"demo\" (password \"demo\").",
      "plimo-sim"};
  // Defaults serve the sample blog with id and password "demo"; the shape keeps its own defaults
  // unless the options below set them.
  plimo::sim::BlogSpec blog{"demo", "demo", "데모 블로그", BlogKind::Normal, {}};
  std::string kind = "normal";
  int port = 0;
  int idleExitSeconds = 0;
  int latestBuild = 33;
  std::string latestLink = "http://blog.plimo.kr/quelm";
  std::vector<std::string> faults;
  plimo::sim::NetworkSwitches network;
  // --close decides this in the end, just before SetNetwork.
  network.keepAlive = true;
  int latencyMs = 0;
  bool closeEach = false;
  // capture_default_str makes --help show each variable's starting value as the option's default.
  app.add_option("--blog", blog.id, "the blog's id")->capture_default_str();
  app.add_option("--password", blog.password, "its account password")->capture_default_str();
  app.add_option("--title", blog.titleUtf8, "its title (UTF-8)")->capture_default_str();
  app.add_option("--kind", kind, "normal, unregistered (no blog for the account) or unused (no posts)")
      ->check(CLI::IsMember({"normal", "unregistered", "unused"}))
      ->capture_default_str();
  app.add_option("--pages", blog.shape.listPages, "list pages of posts")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--posts-per-page", blog.shape.postsPerPage, "posts on each list page")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--categories", blog.shape.categories, "categories")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--comments", blog.shape.commentsPerPost, "comments per post")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--replies", blog.shape.repliesPerComment, "replies after each comment")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--relays", blog.shape.relaysPerPost, "relays per post")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--images", blog.shape.imagesPerPost, "images per post")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--attachments", blog.shape.attachmentsPerPost, "attachments per post")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--post-body-bytes", blog.shape.postBodyBytes,
                 "when above 0, every post's body grown with prose to this many bytes as served")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--seed", blog.shape.seed, "seed of the generated content")->capture_default_str();
  // 0 binds any free port, which the printed proxy URL then names.
  app.add_option("--port", port, "port on 127.0.0.1; 0 picks a free one")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_option("--idle-exit", idleExitSeconds, "stop after this many seconds without a request; 0 never")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--latest-build", latestBuild, "build number of the update host's version text")
      ->capture_default_str();
  app.add_option("--latest-link", latestLink, "link of the update host's version text")
      ->capture_default_str();
  app.add_option("--latency", latencyMs,
                 "milliseconds of one round trip: every answer waits this long, a new connection's first "
                 "twice as long")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--rate", network.rateKilobytesPerSecond,
                 "KB/s of a link that all connections share: every answer waits as long as its body takes "
                 "on it; 0 for no cap")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  // PositiveNumber refuses 0 here; Start also raises anything below 1 to 1.
  app.add_option("--keep-alive-requests", network.requestsPerConnection,
                 "requests a persistent connection carries before the simulator closes it")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--idle-limit", network.idleLimitSeconds,
                 "seconds a persistent connection may stay idle before the simulator closes it")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_flag("--close", closeEach,
               "close every connection after one reply, with no persistent connections");
  app.add_option(
      "--fault", faults,
      "KIND:URL-PART[:TIMES] (repeatable): the first TIMES requests whose URL contains URL-PART (default "
      "1, -1 for all) get the fault. KIND is hang, 401, 404, empty, busy, chunked, slow, redirect or close; "
      "or, as a hostile service, bomb (gzip), endless, huge-length, trickle, escapes (in the version text), "
      "maintenance, repeat (list page 1 again), redirect-to, tab-status or two-locations "
      "(KIND:URL-PART:TIMES:LOCATION), late-reply, unasked-408 or update-link (version.txt:TIMES:LINK)");
  // On a parse error or --help this returns from main with CLI11's exit code before anything
  // listens.
  CLI11_PARSE(app, argc, argv);

  // The --kind check admits only these three words, so the Normal fallback is reached only by
  // "normal".
  blog.kind = kind == "unregistered" ? BlogKind::Unregistered
              : kind == "unused"     ? BlogKind::Unused
                                     : BlogKind::Normal;
  // Blocked before the Simulator exists, so its server and connection threads inherit the mask.
  const sigset_t signals = BlockStopSignals();
  // Bad --fault text, a port that cannot be bound and any other exception from the simulator end
  // here with a message and exit code 1.
  try {
    plimo::sim::Simulator simulator;
    simulator.AddBlog(blog);
    // Faults are added before Start, so the very first request already meets them.
    for (const std::string& fault : faults) simulator.AddFault(ParseFault(fault));
    simulator.SetLatestBuild(latestBuild, latestLink);
    network.latency = std::chrono::milliseconds(latencyMs);
    // --close wins over the keep-alive default set above.
    network.keepAlive = !closeEach;
    simulator.SetNetwork(network);
    // The proxy URL goes alone to standard output and endl flushes it, so a process reading that
    // output gets it at once as its first line; the banner goes to standard error.
    std::cout << simulator.Start(static_cast<uint16_t>(port)) << std::endl;
    std::cerr << "plimo-sim: serving blog \"" << blog.id << "\" (password \"" << blog.password
              << "\"); Ctrl-C stops it\n";
    // Returns on SIGINT, SIGTERM or idle exit; Stop then wakes any held answers and joins the
    // server.
    ServeUntilStopped(simulator, signals, idleExitSeconds);
    simulator.Stop();
  } catch (const std::exception& error) {
    std::cerr << "plimo-sim: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
