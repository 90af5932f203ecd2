# cmake --install: the program, faredata, the demo-settings tool, the demo data, a desktop entry
# and an icon, in the places a Linux desktop looks for them:
#   bin/fareboard, bin/faredata, bin/fareboard-demo-settings
#   share/fareboard/samples/{fares,tape,routes,sounds,panels,plugins}
#   share/applications/fareboard.desktop, share/icons/hicolor/scalable/apps/fareboard.svg
# The installed program keeps its settings in ~/.config/fareboard/fareboard.in4 when it cannot
# write beside itself.
include(GNUInstallDirs)
install(TARGETS fareboard faredata fareboard-demo-settings RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The demo data without its generator.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fareboard/samples
        PATTERN "scripts" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fareboard.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fareboard.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
