# cmake --install: the program, faredata, the demo data, a desktop entry and an icon.
include(GNUInstallDirs)
foreach(target fareboard faredata)
  if(TARGET ${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fareboard/samples
        PATTERN "scripts" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fareboard.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fareboard.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
