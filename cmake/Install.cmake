# cmake --install: the program, faredata, the demo-settings tool, the demo data, a desktop entry
# and an icon, in the places a Linux desktop looks for them:
#   bin/fareboard, bin/faredata, bin/fareboard-demo-settings
#   share/fareboard/samples/{fares,tape,routes,sounds,panels,plugins}
#   share/applications/fareboard.desktop, share/icons/hicolor/scalable/apps/fareboard.svg
#   share/metainfo/io.github.fareboard.fareboard.metainfo.xml (AppStream)
#   share/man/man1/{fareboard,faredata,fareboard-demo-settings}.1
# The installed program keeps its settings in ~/.config/fareboard/fareboard.in4 when it cannot
# write beside itself; on its first start it writes the demo's settings there (src/app/FirstStart).
include(GNUInstallDirs)
install(TARGETS fareboard faredata fareboard-demo-settings RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The demo data without its generator.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fareboard/samples
        PATTERN "scripts" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fareboard.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fareboard.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/io.github.fareboard.fareboard.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/fareboard.1 ${CMAKE_SOURCE_DIR}/docs/man/faredata.1
        ${CMAKE_SOURCE_DIR}/docs/man/fareboard-demo-settings.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The recorder module (FFmpeg's libraries), loaded at the first recording from ../lib/fareboard/
# beside bin/ (src/platform/PluginLoad).
install(TARGETS fareboard-recorder LIBRARY DESTINATION lib/fareboard)
# The audio module (Qt Multimedia), loaded off the user-interface thread at start-up.
install(TARGETS fareboard-audio LIBRARY DESTINATION lib/fareboard)
# The speech module (Qt TextToSpeech), loaded when the system's speech engines are first listed.
install(TARGETS fareboard-speech LIBRARY DESTINATION lib/fareboard)
# The phone console (Qt HTTP Server, Qt WebSockets), loaded when it is first turned on.
install(TARGETS fareboard-remote LIBRARY DESTINATION lib/fareboard)
