# fb_platform_dialogs: the companion library's colour, file and folder pickers (Ze3ChooseColor,
# Ze3FileDlg, Ze3FolderDlg) and showing a folder in the file browser (Qt Widgets).
add_library(fb_platform_dialogs STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Pickers.cpp ${CMAKE_CURRENT_LIST_DIR}/Pickers.h
  ${CMAKE_CURRENT_LIST_DIR}/ShellOpen.cpp ${CMAKE_CURRENT_LIST_DIR}/ShellOpen.h)
target_include_directories(fb_platform_dialogs PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fb_platform_dialogs PUBLIC fb_platform Qt6::Widgets Qt6::Gui PRIVATE fb_build_flags)
