# SPDX-License-Identifier: GPL-3.0-or-later
# Removes the files listed in the install manifest of the last `cmake --install`, rebuilds the desktop's
# caches without our entry and file type, and removes the folders the install made (recorded by
# InstallFolders.cmake) once they are empty. A cache left describing nothing in a folder the install
# made (the MIME database with no type left, the desktop entries' MIME cache with no entry left) goes
# with it, as it only existed for our files.
# Usage: cmake -DMANIFEST=install_manifest.txt -DFOLDERS=install_folders.txt -DREFRESH=RefreshDesktop.cmake
#              -P Uninstall.cmake
cmake_policy(VERSION 3.25)
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "${MANIFEST} not found: nothing was installed from this build (run cmake --install first)")
endif()
file(STRINGS "${MANIFEST}" files)
set(datadir "")
foreach(f IN LISTS files)
  if(f MATCHES "^(.*)/mime/packages/palabrix\\.xml$")
    set(datadir "${CMAKE_MATCH_1}")
  endif()
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
    if(EXISTS "${f}" OR IS_SYMLINK "${f}")
      message(FATAL_ERROR "could not remove ${f}")
    endif()
  endif()
endforeach()

set(made "")
if(FOLDERS AND EXISTS "${FOLDERS}")
  file(STRINGS "${FOLDERS}" made)
  list(POP_FRONT made)
endif()

if(datadir AND "$ENV{DESTDIR}" STREQUAL "")
  include("${REFRESH}")
  palabrix_refresh_desktop("${datadir}")
  # The caches of folders that were made for us and now index nothing.
  file(GLOB types "${datadir}/mime/packages/*.xml")
  if(NOT types AND "${datadir}/mime" IN_LIST made)
    file(GLOB database LIST_DIRECTORIES true "${datadir}/mime/*")
    list(REMOVE_ITEM database "${datadir}/mime/packages")
    if(database)
      file(REMOVE_RECURSE ${database})
    endif()
  endif()
  file(GLOB entries "${datadir}/applications/*.desktop")
  if(NOT entries AND "${datadir}/applications" IN_LIST made)
    file(REMOVE "${datadir}/applications/mimeinfo.cache")
  endif()
endif()

# The folders the install made, deepest first, where nothing else was put in them since.
list(SORT made ORDER DESCENDING)
foreach(folder IN LISTS made)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(NOT left)
      message(STATUS "Removing the folder ${folder}")
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()
