# fb_platform_ticket: the ticket plug-in reader and renderer, the ZE4_* host functions, the
# preview image and the date picker Call_dlg111.
add_library(fb_platform_ticket STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TicketPlugin.cpp ${CMAKE_CURRENT_LIST_DIR}/TicketPlugin.h
  ${CMAKE_CURRENT_LIST_DIR}/TicketHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TicketPreview.cpp ${CMAKE_CURRENT_LIST_DIR}/TicketPreview.h
  ${CMAKE_CURRENT_LIST_DIR}/DatePicker.cpp
)
target_include_directories(fb_platform_ticket PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fb_platform_ticket PUBLIC fb_platform Qt6::Gui Qt6::Widgets PRIVATE zint::zint fb_build_flags)
