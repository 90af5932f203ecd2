# fb_settings: the settings records, the *.in4 codec and the exchange with the option store
# (Qt Core only; the fuzz target and the tests use it without widgets).
add_library(fb_settings STATIC
  ${CMAKE_CURRENT_LIST_DIR}/OptionRecords.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsCodec.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsCodec.h
  ${CMAKE_CURRENT_LIST_DIR}/OptionExchange.cpp ${CMAKE_CURRENT_LIST_DIR}/OptionExchange.h)
target_include_directories(fb_settings PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fb_settings PUBLIC fb_options_model fb_platform Qt6::Core PRIVATE fb_build_flags)
