// What both windows, Qt's and Win32's, say in the same words (UTF-8): the window's title and the
// question that stands before a run is stopped.
#pragma once

#include "program_version.hpp"

namespace plimo::window_text {

// The title at start, and again once a run that showed its progress there has ended.
inline constexpr char kProgramTitle[] = "Plimo 블로그 백업 프로그램 v" PLIMO_VERSION " By Quelm";

// Asked when 백업하기 is pressed or the window is closed during a run. Yes stops it as closing
// always has: the page under way is written and the program ends.
inline constexpr char kStopQuestion[] =
    "백업이 진행 중입니다. 백업을 멈추시겠습니까?\n"
    "작업 중인 페이지를 마저 저장하고 프로그램을 끝냅니다.";

// The Backup button's tooltips: before a run, and while one goes on.
inline constexpr char kBackupTooltip[] = "블로그 백업을 시작합니다.";
inline constexpr char kStopTooltip[] = "진행 중인 백업을 멈춥니다.";

}  // namespace plimo::window_text
