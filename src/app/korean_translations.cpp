/*
 * Loads the Korean qtbase translation from Qt's translations folder into a translator the
 * application owns. A failed load deletes it and returns false; otherwise, the result is whether
 * installing succeeded.
 */
#include "app/korean_translations.hpp"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace plimo {

bool InstallKoreanTranslations(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace plimo
