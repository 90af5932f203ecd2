# fb_fare: fare table, fare file, route entry, route setting, stepping and DispData (no widgets).
add_library(fb_fare STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FareTable.cpp ${CMAKE_CURRENT_LIST_DIR}/FareTable.h
  ${CMAKE_CURRENT_LIST_DIR}/FareFile.cpp ${CMAKE_CURRENT_LIST_DIR}/FareFile.h
  ${CMAKE_CURRENT_LIST_DIR}/RouteState.h
  ${CMAKE_CURRENT_LIST_DIR}/RouteEntry.cpp ${CMAKE_CURRENT_LIST_DIR}/RouteEntry.h
  ${CMAKE_CURRENT_LIST_DIR}/FareOperation.cpp ${CMAKE_CURRENT_LIST_DIR}/FareOperation.h
)
target_include_directories(fb_fare PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fb_fare PUBLIC Qt6::Core fb_platform fb_options_model fb_fare_ports fb_sound_ports
                      PRIVATE fb_build_flags)
