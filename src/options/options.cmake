# fb_settings: the settings records, the *.in4 codec and the exchange with the option store
# (Qt Core only; the fuzz target and the tests use it without widgets).
add_library(fb_settings STATIC
  ${CMAKE_CURRENT_LIST_DIR}/OptionRecords.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsCodec.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsCodec.h
  ${CMAKE_CURRENT_LIST_DIR}/OptionExchange.cpp ${CMAKE_CURRENT_LIST_DIR}/OptionExchange.h)
target_include_directories(fb_settings PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fb_settings PUBLIC fb_options_model fb_platform Qt6::Core PRIVATE fb_build_flags)

# fb_options: the options dialog frmOption (with SetProp) and the settings file's two
# operations, which push into the panel's digit and sign widgets.
add_library(fb_options STATIC
  ${CMAKE_CURRENT_LIST_DIR}/frmOption.cpp ${CMAKE_CURRENT_LIST_DIR}/frmOption.h
  ${CMAKE_CURRENT_LIST_DIR}/IOptionExchange.h
  ${CMAKE_CURRENT_LIST_DIR}/IniIo.cpp ${CMAKE_CURRENT_LIST_DIR}/IniIo.h)
target_include_directories(fb_options PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fb_options PUBLIC fb_settings fb_digits fb_stopname fb_platform_dialogs Qt6::Widgets
  PRIVATE fb_platform_fonts fb_build_flags)
# The ticket-preview page is embedded as the sixth page when its sources are in the tree.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/SeirikenPage.cpp)
  target_link_libraries(fb_options PUBLIC fb_seiriken_page)
  target_compile_definitions(fb_options PRIVATE FAREBOARD_HAVE_SEIRIKEN_PAGE)
endif()
