# fb_platform_fonts: the Windows face names resolved to the IPA faces (Qt Gui).
add_library(fb_platform_fonts STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Fonts.cpp ${CMAKE_CURRENT_LIST_DIR}/Fonts.h)
target_include_directories(fb_platform_fonts PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fb_platform_fonts PUBLIC Qt6::Gui PRIVATE fb_build_flags)
