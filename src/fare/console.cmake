# fb_console: the operator's console window frmCtl.
add_library(fb_console STATIC
  ${CMAKE_CURRENT_LIST_DIR}/frmCtl.cpp ${CMAKE_CURRENT_LIST_DIR}/frmCtl.h
  ${CMAKE_CURRENT_LIST_DIR}/ConsoleLinks.h
  ${CMAKE_CURRENT_LIST_DIR}/VersionText.cpp ${CMAKE_CURRENT_LIST_DIR}/VersionText.h)
target_include_directories(fb_console PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(fb_console PRIVATE
  FAREBOARD_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  FAREBOARD_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  FAREBOARD_VERSION_PATCH=${PROJECT_VERSION_PATCH})
target_link_libraries(fb_console PUBLIC Qt6::Widgets fb_fare_ports fb_sound_ports fb_options_model fb_platform
  fb_platform_versionbox fb_platform_ticket PRIVATE fb_build_flags)
