// Qt's own texts (standard buttons, the folder chooser) in Korean, as the rest of the window speaks.
#pragma once

#include <QCoreApplication>

namespace plimo {

// Loads Qt's Korean translation from the system's Qt translations folder into application; false
// when it is not installed, and the standard texts stay as Qt has them.
bool InstallKoreanTranslations(QCoreApplication& application);

}  // namespace plimo
