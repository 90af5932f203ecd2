# fb_seiriken_page: the ticket-preview page of the options dialog.
add_library(fb_seiriken_page STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SeirikenPage.cpp ${CMAKE_CURRENT_LIST_DIR}/SeirikenPage.h)
target_include_directories(fb_seiriken_page PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fb_seiriken_page PUBLIC fb_options_model fb_platform_ticket Qt6::Widgets
  fb_platform_dialogs PRIVATE fb_build_flags)
