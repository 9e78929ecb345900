#include "job/start_backup.hpp"

#include <set>

#include "blog/archive_layout.hpp"
#include "index/style_sheet.hpp"
#include "net/fetch_page.hpp"
#include "net/service.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {
namespace {

// An overseas resident logs in with a name as well, which the front end asks for.
std::optional<Text> LoginUrlOf(BackupRequest& request, JobView& view) {
  request.overseasName.reset();
  if (!request.overseas) return LoginUrl(request.blogId, request.password, std::nullopt);
  request.overseasName = view.AskName();
  if (!request.overseasName) return std::nullopt;
  return LoginUrl(request.blogId, request.password, request.overseasName);
}

// One folder of the archive; one that was not there before joins the request's made folders.
bool CreateArchiveFolder(BackupRequest& request, const Text& folder) {
  const bool existed = FolderExists(folder);
  if (!CreateFolder(folder)) return false;
  if (!existed) request.madeFolders.push_back(folder);
  return true;
}

// A message that names every planted entry of a large archive would run off the screen.
constexpr size_t kPlantedEntriesNamed = 20;

// The entries of an earlier archive as they stand: a symbolic link would take the run's reading or
// writing outside the archive (a picture linked from elsewhere would pass for one already saved),
// and a FIFO would hold it up. The archive keeps its files in its folder and the four subfolders,
// and nothing deeper. Their names, shown as a person knows them; empty when all are as a run left
// them.
Text PlantedEntries(const Text& backupDir) {
  std::vector<Text> planted;
  std::set<Text> seen;
  const auto add = [&](const Text& path) {
    if (seen.insert(path).second) planted.push_back(path);
  };
  const auto check = [&](const Text& path, EntryKind expected) {
    const EntryKind kind = KindOf(path);
    if (kind != EntryKind::Missing && kind != expected) add(path);
    return kind == expected;
  };
  const auto addLinksAndSpecialFiles = [&](const Text& folder) {
    for (const Text& path : LinksAndSpecialFilesIn(folder)) add(path);
  };
  if (check(backupDir, EntryKind::Folder)) {
    for (const char* file : {kIndexPageName, kErrorLogName})
      check(ArchivePath(backupDir, file), EntryKind::RegularFile);
    for (const char* name : kArchiveSubfolderNames) {
      const Text subfolder = ArchivePath(backupDir, name);
      if (check(subfolder, EntryKind::Folder)) addLinksAndSpecialFiles(subfolder);
    }
    addLinksAndSpecialFiles(backupDir);
  }

  Text named;
  for (size_t index = 0; index < planted.size() && index < kPlantedEntriesNamed; ++index)
    named += "\r\n" + DisplayPath(planted[index]);
  if (planted.size() > kPlantedEntriesNamed)
    named += "\r\n" + Format(Cp949("외 %d개"), static_cast<int>(planted.size() - kPlantedEntriesNamed));
  return named;
}

// The archive folder and its four subfolders; false when any of them is not there afterwards.
// A run that was killed into the same folder left its half-written files under temporary names:
// they are cleared away, since the new run writes every such file again.
bool CreateArchiveFolders(BackupRequest& request) {
  const Text& backupDir = request.archiveFolder;
  request.madeFolders.clear();
  bool created = CreateArchiveFolder(request, backupDir);
  RemoveAbandonedPendingFiles(backupDir);
  for (const char* name : kArchiveSubfolderNames) {
    const Text subfolder = ArchivePath(backupDir, name);
    created = CreateArchiveFolder(request, subfolder) && created;
    RemoveAbandonedPendingFiles(subfolder);
  }
  return created;
}

// No answer, or the service's own error page: the login says nothing about the password.
bool ServiceUnreachable(const FetchReply& reply) {
  return reply.failure != FetchFailure::None || reply.status >= 500;
}

}  // namespace

StartResult OnStartBackup(BackupRequest& request, InternetSession& session, JobView& view,
                          RunningBackup& run) {
  if (request.blogId.empty()) {
    view.ShowMessage(Cp949("먼저 아이디를 입력하세요."));
    return StartResult::InputMissing;
  }
  if (request.password.empty()) {
    view.ShowMessage(Cp949("먼저 비밀번호를 입력하세요."));
    return StartResult::InputMissing;
  }
  const std::optional<Text> loginUrl = LoginUrlOf(request, view);
  if (!loginUrl) return StartResult::Cancelled;
  const auto loginPage = FetchPage(session, *loginUrl, request.bounds);
  if (ServiceUnreachable(ReplyOf(loginPage))) {
    view.ShowMessage(Cp949(
        "Plimo 서비스에 접속할 수 없습니다. 네트워크와 프록시 설정을 확인하거나 잠시 후 다시 시도하세요."));
    return StartResult::ServiceUnreachable;
  }
  if (!loginPage || Find(loginPage->text, kLoggedInMarker) < 0) {
    view.ShowMessage(Cp949("로그인에 실패하였습니다. 아이디와 비밀번호를 다시 확인하세요."));
    return StartResult::LoginFailed;
  }

  const std::optional<std::string> folder = view.AskFolder();
  if (!folder) return StartResult::Cancelled;
  const std::optional<Text> chosen = ProgramPath(*folder);
  if (!chosen) {
    view.ShowMessage(
        Cp949("선택한 폴더의 이름에 이 프로그램이 쓸 수 없는 문자가 있습니다. 다른 폴더를 선택하세요."));
    return StartResult::FolderRefused;
  }
  request.archiveFolder = ArchivePath(*chosen, kArchiveFolderName);
  if (const Text planted = PlantedEntries(request.archiveFolder); !planted.empty()) {
    view.ShowMessage(
        Cp949("백업 폴더에 다른 곳을 가리키는 링크나 일반 파일이 아닌 항목이 있어 백업하지 않습니다. "
              "지운 뒤 다시 백업하세요.") +
        planted);
    return StartResult::FolderNotCreated;
  }
  if (!CreateArchiveFolders(request) || !WriteStyleSheet(request.archiveFolder)) {
    RemoveFoldersLeftEmpty(request.madeFolders);
    view.ShowMessage(DisplayPath(request.archiveFolder) +
                     Cp949(" 폴더를 만들거나 쓸 수 없습니다. 쓰기 권한과 디스크 공간을 확인하세요."));
    return StartResult::FolderNotCreated;
  }

  view.EnableBackupButton(false);
  run.Start(request, session, view);
  return StartResult::Started;
}

}  // namespace plimo
