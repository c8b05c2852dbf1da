# cmake --install: the program with its cues beside it, vdbtool, the starter vocabulary, the launcher,
# and the desktop entry with its icon in the XDG places.
include(GNUInstallDirs)

install(TARGETS palabrix vdbtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program plays its cues from its own folder.
install(FILES
  $<TARGET_FILE_DIR:palabrix>/VBBeeps.wav
  $<TARGET_FILE_DIR:palabrix>/VBboops.wav
  $<TARGET_FILE_DIR:palabrix>/tada.wav
  $<TARGET_FILE_DIR:palabrix>/boop7.wav
  DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PALABRIX_STARTER_VDB} DESTINATION ${CMAKE_INSTALL_DATADIR}/palabrix)

# The launcher finds the starter file relative to itself, so the prefix may be chosen at install time.
file(RELATIVE_PATH PALABRIX_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_DATADIR}/palabrix)
configure_file(${PROJECT_SOURCE_DIR}/packaging/palabrix-start.in ${PROJECT_BINARY_DIR}/packaging/palabrix-start @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/palabrix-start DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/palabrix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/palabrix.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
