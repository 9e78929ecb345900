// The program's bitmaps, known by their resource numbers and embedded in the executable.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "app/resource_ids.hpp"

namespace plimo::bitmap {

// A null pixmap when there is no bitmap with this number.
QPixmap Load(int id);

QIcon ProgramIcon();

}  // namespace plimo::bitmap
