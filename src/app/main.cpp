// plimo-backup-gui: the window of the Plimo blog backup. Ends when the window closes.
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/backup_dlg.hpp"
#include "app/display_check.hpp"
#include "app/korean_translations.hpp"
#include "app/screenshot_demo.hpp"
#include "program_version.hpp"

namespace {

constexpr const char* kHelp =
    "Plimo 블로그 백업 프로그램의 창: 블로그 하나를 오프라인 사본으로 저장합니다.\n"
    "사용법: plimo-backup-gui [옵션]\n"
    "\n"
    "옵션:\n"
    "  -h,--help               이 도움말을 보이고 끝냅니다\n"
    "  --version               프로그램의 버전을 보이고 끝냅니다\n"
    "\n"
    "블로그 아이디와 비밀번호를 넣고 백업하기를 누르면 백업할 폴더를 묻습니다. 터미널에서는 plimo-backup을 "
    "씁니다.\n";

// Answered before the application starts, so they need no display: the manual page is made from them.
bool AnsweredHelpOrVersion(int argc, char** argv) {
  for (int at = 1; at < argc; ++at) {
    if (std::strcmp(argv[at], "-h") == 0 || std::strcmp(argv[at], "--help") == 0) {
      std::fputs(kHelp, stdout);
      return true;
    }
    if (std::strcmp(argv[at], "--version") == 0) {
      std::puts("plimo-backup-gui " PLIMO_VERSION);
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnsweredHelpOrVersion(argc, argv)) return 0;
  if (!plimo::DisplayAvailable()) {
    std::fputs(
        "plimo-backup-gui: 창을 보일 화면이 없습니다. 그래픽 화면(X11 또는 Wayland)에서 실행하거나, "
        "터미널에서는 plimo-backup을 쓰세요.\n",
        stderr);
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  plimo::InstallKoreanTranslations(application);
  // The window hides itself while a stopped run winds down; only its end ends the program.
  application.setQuitOnLastWindowClosed(false);

  const QStringList arguments = QApplication::arguments();
  if (const qsizetype demo = arguments.indexOf(QStringLiteral("--screenshot-demo"));
      demo >= 0 && demo + 1 < arguments.size())
    return plimo::RunScreenshotDemo(arguments[demo + 1]);

  plimo::CBackupDlg dialog;
  QObject::connect(&dialog, &QDialog::finished, &application, &QCoreApplication::quit);
  dialog.show();
  application.exec();
  // A start-up check still waiting for its host must not hold the closed program; ending the
  // process ends the check with it.
  if (dialog.UpdateCheckRunning()) std::_Exit(0);
  return 0;
}
