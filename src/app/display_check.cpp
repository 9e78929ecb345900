#include "app/display_check.hpp"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace plimo {
namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool XServerAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

}  // namespace

bool DisplayAvailable() {
  const std::string_view platform = Environment("QT_QPA_PLATFORM");
  // A platform chosen by name that needs no X server or compositor (offscreen, vnc, a frame
  // buffer) starts on its own.
  if (!platform.empty() && !platform.starts_with("xcb") && !platform.starts_with("wayland")) return true;
  if (!Environment("WAYLAND_DISPLAY").empty() && !platform.starts_with("xcb")) return true;
  return !Environment("DISPLAY").empty() && XServerAnswers();
}

}  // namespace plimo
