# SPDX-License-Identifier: GPL-3.0-or-later
# Run by `cmake --install` before anything is copied: records which of the folders the install puts
# files in (and the folders above them, up to the prefix) do not exist yet, so that the uninstall target
# can remove those it made once they are empty again. A record of an earlier install into the same
# prefix is kept for the folders it made that are still there.
# Variables: RECORD (the file to write), ROOT (DESTDIR and prefix), FOLDERS (relative to ROOT).
cmake_policy(VERSION 3.25)
set(made "")
if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" earlier)
  list(POP_FRONT earlier earlier_root)
  if(earlier_root STREQUAL ROOT)
    foreach(folder IN LISTS earlier)
      if(IS_DIRECTORY "${folder}")
        list(APPEND made "${folder}")
      endif()
    endforeach()
  endif()
endif()
foreach(relative IN LISTS FOLDERS)
  set(folder "${ROOT}/${relative}")
  while(NOT EXISTS "${folder}")
    list(APPEND made "${folder}")
    if(folder STREQUAL ROOT)
      break()
    endif()
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
list(PREPEND made "${ROOT}")
list(JOIN made "\n" text)
file(WRITE "${RECORD}" "${text}\n")
