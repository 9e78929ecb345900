# The main window's logic that Qt's window (this folder) and the Win32 window (windows/) both drive;
# free of either toolkit, so both CMakeLists include it.
add_library(plimo_window_logic STATIC ${CMAKE_CURRENT_LIST_DIR}/backup_window.cpp)
plimo_warnings(plimo_window_logic)
target_link_libraries(plimo_window_logic PUBLIC plimo_core)
