# fb_platform_versionbox: the companion library's version box (Call_dlg110) and the check for
# a display before the application starts.
add_library(fb_platform_versionbox STATIC
  ${CMAKE_CURRENT_LIST_DIR}/VersionBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisplayCheck.cpp ${CMAKE_CURRENT_LIST_DIR}/DisplayCheck.h)
target_include_directories(fb_platform_versionbox PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fb_platform_versionbox PUBLIC Qt6::Widgets fb_platform PRIVATE fb_build_flags)
