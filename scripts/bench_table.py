#!/usr/bin/env python3
"""Turns the outputs of plimo-bench and plimo-run-bench into the table of figures, with the machine
they came from; prints it and writes it to the results file."""
import argparse
import datetime
import json
import math
import os
import platform
import re
import subprocess
import tempfile


def first_line(command):
    try:
        return subprocess.run(command, capture_output=True, text=True, check=True).stdout.splitlines()[0].strip()
    except (OSError, subprocess.CalledProcessError, IndexError):
        return "unknown"


def file_field(path, pattern):
    try:
        with open(path, encoding="utf-8") as text:
            for line in text:
                found = re.match(pattern, line)
                if found:
                    return found.group(1).strip()
    except OSError:
        pass
    return "unknown"


def compiler(build):
    path = file_field(os.path.join(build, "CMakeCache.txt"), r"CMAKE_CXX_COMPILER:FILEPATH=(.*)")
    return first_line([path, "--version"]) if path != "unknown" else path


def load_average(path):
    return file_field(path, r".*load average: (.*)")


def machine(arguments):
    memory_kb = int(file_field("/proc/meminfo", r"MemTotal:\s+(\d+)") or 0)
    scratch = tempfile.gettempdir()
    filesystem = subprocess.run(["df", "--output=fstype", scratch], capture_output=True, text=True).stdout.split()
    cpu = file_field("/proc/cpuinfo", r"model name\s*:(.*)")
    system = file_field("/etc/os-release", r'PRETTY_NAME="(.*)"')
    return [
        f"- CPU: {cpu}, {os.cpu_count()} logical cores; memory {memory_kb / 1024 / 1024:.1f} GiB",
        f"- System: {system}, Linux {platform.release()}",
        f"- Build: {compiler(arguments.build)}, release (-O2); {first_line(['pkg-config', '--modversion', 'libcurl'])} "
        f"libcurl",
        f"- Archives written under {scratch} ({filesystem[-1] if filesystem else 'unknown'})",
        f"- Load average before: {load_average(arguments.load_before)}; after: {load_average(arguments.load_after)}",
    ]


def median(steps, name):
    """The median of the benchmark's repetitions. Its run name carries what was fixed in the source,
    such as "/iterations:3", after the name and arguments; those are not part of the name asked for."""
    for benchmark in steps["benchmarks"]:
        run_name = re.sub(r"/(iterations|repeats|min_time|min_warmup_time):[^/]*", "", benchmark.get("run_name", ""))
        if benchmark.get("aggregate_name") == "median" and run_name == name:
            return benchmark
    raise SystemExit(f"bench: {name} is missing from the Google Benchmark output")


def growth(steps, name, sizes, unit):
    """The CPU time at each size and, for each step to the next size, the time's ratio per doubling
    of the size: about 2 when the cost grows linearly."""
    times = [median(steps, f"{name}/{size}")["cpu_time"] for size in sizes]
    shown = ", ".join(f"{size:,} {unit}: {time:.0f} ms" for size, time in zip(sizes, times))
    ratios = [(later / earlier) ** (1 / math.log2(bigger / smaller))
              for earlier, later, smaller, bigger in zip(times, times[1:], sizes, sizes[1:])]
    return shown, ratios


def throughput(bytes_per_second):
    return f"{bytes_per_second / 1e9:.1f} GB/s" if bytes_per_second >= 1e9 else f"{bytes_per_second / 1e6:.0f} MB/s"


def met(condition):
    return "yes" if condition else "**no**"


def rows(steps, runs):
    table = []
    find = median(steps, "BM_FindAbsentPattern")["bytes_per_second"]
    plain_search = median(steps, "BM_PlainByteSearch")["bytes_per_second"]
    table.append(("`Find` on a 500 KB CP949 list page, pattern absent",
                  f"{throughput(find)} ({find / plain_search:.2f} × a plain byte search beside it)",
                  "≥ 1 GB/s", met(find >= 1e9)))

    replace = median(steps, "BM_ReplaceOneUrl")["bytes_per_second"]
    copy = median(steps, "BM_PlainPageCopy")["bytes_per_second"]
    table.append(("`Replace` of one URL over that page",
                  f"{throughput(replace)} ({replace / copy:.2f} × a plain copy of the page beside it)",
                  "≥ 300 MB/s", met(replace >= 300e6)))

    page_steps = median(steps, "BM_ListPageStepsWithMediaPresent")
    localise = median(steps, "BM_LocaliseListPageWithFilesPresent")
    table.append(("CPU time of the page steps on a 500 KB list page with 300 media URLs, every file on disk",
                  f"{page_steps['cpu_time']:.2f} ms (of which localising the media {localise['cpu_time']:.2f} ms)",
                  "< 20 ms", met(page_steps["cpu_time"] < 20)))

    book = median(steps, "BM_BlogBookOf2000Posts")
    table.append((f"Writing the book (`블로그.epub`) and `목차.html` of a {book['posts']:.0f}-post blog from its archive",
                  f"{book['real_time'] / 1000:.2f} s wall ({book['cpu_time'] / 1000:.2f} s CPU), a book of "
                  f"{book['bookBytes'] / 1e6:.1f} MB",
                  "≤ 2 s", met(book["real_time"] <= 2000)))

    wordpress = median(steps, "BM_WordPressFileOf2000Posts")
    table.append((f"Writing the WordPress file of a {wordpress['posts']:.0f}-post blog from its archive",
                  f"{wordpress['real_time'] / 1000:.2f} s wall ({wordpress['cpu_time'] / 1000:.2f} s CPU), a file of "
                  f"{wordpress['fileBytes'] / 1e6:.1f} MB",
                  "≤ 2 s", met(wordpress["real_time"] <= 2000)))

    site = median(steps, "BM_HugoSiteOf2000Posts")
    table.append((f"Writing the Hugo site of a {site['posts']:.0f}-post blog from its archive (every post read "
                  "back, its pictures and attachments copied)",
                  f"{site['real_time'] / 1000:.2f} s wall ({site['cpu_time'] / 1000:.2f} s CPU)", "-", "-"))

    for name, sizes, unit, what in (
            ("BM_BookOfListItems", (10000, 20000, 40000), "items", "a list of n `<li>` (5 bytes each) in one post"),
            ("BM_BookOfEscapedText", (200000, 400000, 1000000), "`&lt;`", "a text of n `&lt;` in one post")):
        shown, ratios = growth(steps, name, sizes, unit)
        table.append((f"Book writer's CPU time for {what}, and its ratio per doubling of n",
                      f"{shown}; per doubling {', '.join(f'{ratio:.2f}' for ratio in ratios)}",
                      "≈ 2 per doubling (linear)", met(all(ratio < 2.6 for ratio in ratios))))

    overhead = runs["overhead"]
    ratios = overhead["ratios"]
    table.append((f"Whole backup of {overhead['listPages']} list pages, every file present, against a plain "
                  f"libcurl loop over its {overhead['requests']} requests",
                  f"{overhead['ratio']:.2f} × ({overhead['backupSeconds']:.2f} s against "
                  f"{overhead['loopSeconds']:.2f} s; median of {len(ratios)}, "
                  f"{min(ratios):.2f} to {max(ratios):.2f})",
                  "≤ 1.3 ×", met(overhead["ratio"] <= 1.3 and overhead["mediaRequests"] == 0
                      and overhead["failedLoopRequests"] == 0 and overhead["incompleteRuns"] == 0)))

    paused = runs["paused"]
    if paused:
        table.append((f"Backup of {paused['listPages']} list pages from an empty folder with the real pause, "
                      f"against its pauses plus a backup with every file present",
                      f"{paused['ratio']:.3f} × ({paused['coldSeconds']:.1f} s against "
                      f"{paused['pausedDownloads']} × 0.4 s + {paused['warmSeconds']:.2f} s; "
                      f"{len(paused['ratios'])} run{'s' if len(paused['ratios']) > 1 else ''})",
                      "≤ 1.05 ×", met(paused["ratio"] <= 1.05 and paused["incompleteRuns"] == 0)))
    else:
        table.append(("Backup from an empty folder with the real pause", "left out (PLIMO_BENCH_PAUSED_RUNS=0)",
                      "≤ 1.05 ×", "-"))

    memory = runs["memory"]
    if memory:
        small, large = memory[:2]
        per_post = (large["peakKilobytes"] - small["peakKilobytes"]) * 1024 / (large["posts"] - small["posts"])
        # A list page kept after its file is written would add its whole text per page.
        per_page_kept = large["listPageBytes"] / (large["posts"] / large["listPages"])
        fits = all(m["completed"] and m["peakKilobytes"] < 64 * 1024 for m in (small, large))
        table.append((f"Peak resident memory of a backup process, {small['posts']} and {large['posts']} posts "
                      f"({small['listPages']} and {large['listPages']} list pages)",
                      f"{small['peakKilobytes'] / 1024:.1f} MB and {large['peakKilobytes'] / 1024:.1f} MB: "
                      f"{per_post:.0f} bytes more per added post (a list page kept in memory would add "
                      f"{per_page_kept:.0f} per post)",
                      "< 64 MB, growing with the posts only",
                      met(fits and per_post < per_page_kept / 4)))
        for figure in memory[2:]:
            posts = (f"{figure['listPages']} list pages of one post of {figure['postBodyBytes'] / 1e6:.0f} MB"
                     if figure["postBodyBytes"] else
                     f"{figure['posts']:,} posts ({figure['listPages']} list pages of text alone)")
            table.append((f"Peak resident memory of a backup process, {posts}",
                          f"{figure['peakKilobytes'] / 1024:.1f} MB (the run took {figure['seconds']:.0f} s)"
                          + ("" if figure["completed"] else ", **the run did not complete**"),
                          "< 64 MB", met(figure["completed"] and figure["peakKilobytes"] < 64 * 1024)))
    else:
        table.append(("Peak resident memory of a backup process", "left out", "< 64 MB", "-"))
    return table


def saved(kinds, blog):
    return (f"{kinds['listPages']}/{blog['listPages']} | {kinds['postImages']}/{blog['postImages']} | "
            f"{kinds['attachments']}/{blog['attachments']} | {kinds['commentLists']}/{blog['commentLists']} | "
            f"{'yes' if kinds['opensOffline'] else 'no'}")


def network_tables(network):
    """The peers side by side at one latency, and the program alone at others."""
    if not network:
        return ["Network figures left out (--network-pages 0)."]
    blog = network["blog"]
    peers = network["peers"]
    program = peers[0]
    lines = [f"## A whole backup at {program['latencyMs']} ms per round trip, persistent connections", "",
             f"The same blog of {network['listPages']} list pages ({network['posts']} posts) backed up from an "
             "empty folder by each program, one after another, each against a fresh simulator.", "",
             "| Program | Wall time | Requests | Connections opened | List pages | Post images | Attachments "
             "| Comment and relay lists | Opens offline |",
             "|---|---|---|---|---|---|---|---|---|"]
    for row in peers:
        lines.append(f"| {row['program']} | {row['seconds']:.1f} s{'' if row['completed'] else ' (failed)'} | "
                     f"{row['requests']} | {row['connections']} | {saved(row['saved'], blog)} |")
    everything = all(program["saved"][k] == blog[k] for k in ("listPages", "postImages", "attachments", "commentLists"))
    ahead = all(program["seconds"] < row["seconds"] for row in peers[1:])
    lines += ["", f"plimo-backup against its floor ({program['pausedDownloads']} pauses of 0.4 s and one round trip "
              f"per request, {program['floorSeconds']:.1f} s): {program['seconds'] / program['floorSeconds']:.3f} ×. "
              f"Connections: {program['connections']}, of which the simulator forced "
              f"{program['forcedClosings']} reopenings by its limit of 100 requests a connection.", "",
              "| Target | Met |", "|---|---|",
              f"| ≤ 1.10 × the floor at {program['latencyMs']} ms | "
              f"{met(program['seconds'] <= 1.10 * program['floorSeconds'] and program['completed'])} |",
              f"| connections ≤ one per host per thread (the login's and the worker's, through the one proxy) plus "
              f"forced reopenings | {met(program['connections'] <= 2 + program['forcedClosings'])} |",
              f"| ahead of every peer on wall time while saving everything | "
              f"{met(ahead and everything) if len(peers) > 1 else '-'} |", ""]
    lines += ["## plimo-backup alone at other round trips", "",
              "| Round trip | Wall time | Requests | Connections opened | Floor | Ratio to the floor | Target | Met |",
              "|---|---|---|---|---|---|---|---|"]
    for row in [program] + network["latencies"]:
        ratio = row["seconds"] / row["floorSeconds"]
        bound = {50: 1.10, 200: 1.15}.get(row["latencyMs"])
        lines.append(f"| {row['latencyMs']} ms | {row['seconds']:.1f} s | {row['requests']} | {row['connections']} | "
                     f"{row['floorSeconds']:.1f} s | {ratio:.3f} × | {f'≤ {bound:.2f} ×' if bound else '-'} | "
                     f"{met(ratio <= bound) if bound else '-'} |")
    return lines


NOTES = """\
How the figures are taken:

- Text and page figures: Google Benchmark in `plimo-bench`, medians of 5 repetitions. The page is a list
  page of the simulated service with 100 posts (two images and an attachment each: 300 media URLs),
  its post bodies grown with styled Korean prose to 500 KB. The page steps are `ComposeListPage`,
  `OpenPageFile`, `LocalisePageFiles`, `AnalyseListPage`, `CollectPostDates` and `FinishListPage`,
  which writes the page file.
- The book: `WriteBlogBook` on the archive of a simulated blog of 500 list pages of 4 posts (two
  pictures, an attachment, a comment list of two and a relay list per post), backed up once; every
  page and comment page is read again, each chapter streams into a scratch file beside the book, each
  post's text into the search index, and libzip reads the chapters and the pictures from files as it
  writes the book. Its memory is part of the peak of a whole backup below, which writes the book at
  its end.
- The WordPress file: `ReadArchive` into the WordPress writer on the archive of the same blog with each
  comment answered once, backed up once; every page and comment page is read again and each post is
  written and let go. Its memory is part of the peak of a whole backup below, which writes it at its
  end.
- The book writer against the size of one post: the archive of a blog of one post, backed up once,
  whose saved list page gets a post body of n list items (`<li>x`, the end tags left to the parser)
  or of n `&lt;`; the CPU time of `WriteBlogBook` (median of 5) at each n, and the ratio of the times
  per doubling of n (from 400,000 to 1,000,000 `&lt;` the ratio is taken to the power 1/log2(2.5)).
- Whole backups: `plimo-run-bench`, against the simulator in the same process. The blog has 50 list
  pages of 4 posts with two images and an attachment each, a comment list and a relay list per post.
  A first backup fetches the media; each timed backup then runs into a folder of its own whose media
  are hard links of those, and the plain libcurl loop (one easy handle, cookies and compressed replies
  accepted as the program does, so the simulator does the same work for both) fetches the requests
  that such a backup makes, taking turns at going first. The simulator compresses every page it
  serves, which costs far more CPU than the backup's own work; that cost is in both sides. What the
  backup adds on top of its requests is mostly the creation of its files: some 450 list and comment
  pages per run of this blog.
- Real pauses: 10 of those pages with one image and no attachment per post, so that the 400 ms pause
  after each download keeps the run under half a minute; the backup into an empty folder is
  set against its pauses plus a backup of the same blog into a folder that already holds the media,
  timed right after it.
- Network: `plimo-run-bench` serves the blog of the overhead figures cut to 5 list pages (20 posts, 40
  post images, 20 attachments, 40 comment and relay lists) from a simulator with a round trip of delay
  before every answer (twice for a new connection's first), persistent connections (100 requests each,
  5 s idle limit) and no rate cap. plimo-backup runs in the same process with its real pauses; `wget`
  (`--mirror --page-requisites --convert-links --wait=0.4 --span-hosts --domains=plimo.kr`) and
  `httrack` (`-c1 -%c2 -%k`: one socket, two new connections a second at most, persistent connections)
  are Debian's, logged in first by `wget --save-cookies`, and reach the simulator through `http_proxy`
  and `-P`. Requests and connections come from the simulator's log; what each saved counts the distinct
  URLs of each kind answered with 200; a copy of list page 1 opens offline when it is saved and links
  no post image or attachment at the service. The floor is the mandated pauses plus one round trip per
  request.
- Memory: `plimo-quiet-backup`, a process that links only the core and runs one backup without pauses
  into an empty folder, started through GNU time (`%M`) by `plimo-run-bench`, which serves the blog
  from the simulator in its own process, one run each. Blogs of 50 and 500 list pages of 4 posts, media
  and comment lists as above; 30,000 posts of text alone on 300 list pages of 100 (the simulator
  compresses every page at brotli's highest quality, which sets the pace of these runs, so the blog
  has no media or comment lists); and 100 list pages of one post of 10 MB of prose each (as served,
  in code page 949).
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--steps", required=True)
    parser.add_argument("--runs", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--load-before", required=True)
    parser.add_argument("--load-after", required=True)
    parser.add_argument("--out", required=True)
    arguments = parser.parse_args()
    with open(arguments.steps, encoding="utf-8") as steps_file, open(arguments.runs, encoding="utf-8") as runs_file:
        steps = json.load(steps_file)
        runs = json.load(runs_file)

    lines = ["# Benchmark results", "",
             f"Measured by `make bench` on {datetime.date.today().isoformat()}. Every ratio compares two things "
             "measured side by side in the same run.", "",
             "| Figure | Measured | Target | Met |", "|---|---|---|---|"]
    lines += [f"| {figure} | {measured} | {target} | {verdict} |" for figure, measured, target, verdict in rows(steps, runs)]
    lines += [""] + network_tables(runs.get("network"))
    lines += ["", "Machine:", ""] + machine(arguments) + ["", NOTES]
    text = "\n".join(lines)
    print(text)
    with open(arguments.out, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main()
