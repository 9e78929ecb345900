/*
 * Constructs the job record with its status line's initial text.
 */
#include "job/backup_job.hpp"

#include "platform/codepage.hpp"

namespace plimo {

BackupJob::BackupJob() {
  m_strStatus = Cp949("현재 상태 : 백업대기중");
}

}  // namespace plimo
