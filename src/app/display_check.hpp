// Whether the window has a screen to show on. Qt ends the program with an abort when its platform
// cannot start, so the program asks first and says it in Korean.
#pragma once

namespace plimo {

bool DisplayAvailable();

}  // namespace plimo
