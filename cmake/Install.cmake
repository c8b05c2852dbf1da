# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install: the program, vdbtool and the launcher in bin/; the cues and the starter vocabulary in
# share/palabrix/; the desktop entry, its icons, the vocabulary file type, the AppStream data and the
# manual pages in the XDG and man places.
include(GNUInstallDirs)

# Every folder below puts files in, for the uninstall target to know which of them the install made.
set(PALABRIX_ICON_FOLDERS ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS PALABRIX_ICON_SIZES)
  list(APPEND PALABRIX_ICON_FOLDERS ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
set(PALABRIX_INSTALL_FOLDERS ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBDIR}/palabrix
  ${CMAKE_INSTALL_DATADIR}/palabrix ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/mime/packages
  ${CMAKE_INSTALL_DATADIR}/metainfo ${PALABRIX_ICON_FOLDERS} ${CMAKE_INSTALL_MANDIR}/man1)
set(PALABRIX_INSTALL_FOLDERS_RECORD ${PROJECT_BINARY_DIR}/install_folders.txt)
install(CODE "
  execute_process(COMMAND \"\${CMAKE_COMMAND}\" \"-DRECORD=${PALABRIX_INSTALL_FOLDERS_RECORD}\"
    \"-DROOT=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\" \"-DFOLDERS=${PALABRIX_INSTALL_FOLDERS}\"
    -P \"${PROJECT_SOURCE_DIR}/cmake/InstallFolders.cmake\" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR \"could not record the folders the install makes\")
  endif()
")

install(TARGETS palabrix vdbtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# bin/ is for programs: the cues go with the other data, where the program looks after its own folder.
# Sound, printing and speech, loaded on first use from the folder the program is built to look in.
install(TARGETS palabrix_sound palabrix_print LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/palabrix)
if(TARGET palabrix_speech)
  install(TARGETS palabrix_speech LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/palabrix)
endif()
install(FILES
  $<TARGET_FILE_DIR:palabrix>/VBBeeps.wav
  $<TARGET_FILE_DIR:palabrix>/VBboops.wav
  $<TARGET_FILE_DIR:palabrix>/tada.wav
  $<TARGET_FILE_DIR:palabrix>/boop7.wav
  ${PALABRIX_STARTER_VDB}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/palabrix)

# The launcher finds the starter file relative to itself, so the prefix may be chosen at install time.
file(RELATIVE_PATH PALABRIX_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_DATADIR}/palabrix)
configure_file(${PROJECT_SOURCE_DIR}/packaging/palabrix-start.in ${PROJECT_BINARY_DIR}/packaging/palabrix-start @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/palabrix-start DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry runs the launcher by its absolute path, so it works when bin/ is not on PATH. The prefix
# is only known once `cmake --install --prefix` runs, so the entry is written then. It is named after
# the AppStream component, as software centres expect.
set(PALABRIX_APP_ID io.github.palabrix.palabrix)
set(PALABRIX_INSTALL_DESKTOP ${PROJECT_BINARY_DIR}/packaging/install/${PALABRIX_APP_ID}.desktop)
install(CODE "
  set(PALABRIX_START \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/palabrix-start\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/${PALABRIX_APP_ID}.desktop.in\" \"${PALABRIX_INSTALL_DESKTOP}\" @ONLY)
")
install(FILES ${PALABRIX_INSTALL_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/palabrix-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME palabrix.xml)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${PALABRIX_APP_ID}.metainfo.xml
  ${PROJECT_SOURCE_DIR}/packaging/io.github.palabrix.vdbtool.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the SVG itself, and PNGs rendered from it at build time for desktops that want fixed sizes.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/palabrix.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS PALABRIX_ICON_SIZES)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}/palabrix.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# palabrix.1 describes the launcher too; `man palabrix-start` finds it through a link.
file(CREATE_LINK palabrix.1 ${PROJECT_BINARY_DIR}/packaging/palabrix-start.1 SYMBOLIC)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/palabrix.1 ${PROJECT_BINARY_DIR}/packaging/palabrix-start.1
  ${PROJECT_SOURCE_DIR}/packaging/vdbtool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# A desktop finds the new entry and file type only once its caches are rebuilt. A staged install
# (DESTDIR, as a package build does) leaves that to the package's own scripts.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/RefreshDesktop.cmake\")
    palabrix_refresh_desktop(\"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
  endif()
")

# cmake --build build --target uninstall: removes what the last install put in place, and the folders it
# made once they are empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -DFOLDERS=${PALABRIX_INSTALL_FOLDERS_RECORD}
          -DREFRESH=${PROJECT_SOURCE_DIR}/cmake/RefreshDesktop.cmake
          -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing the installed files"
  VERBATIM)
