# SPDX-License-Identifier: GPL-3.0-or-later
# Each folder of src/ is a room: a CMake target of its own whose links are written out. A target's
# include root holds its own folder alone (a link to it in the build tree), so `#include "room/File.h"`
# resolves only for the rooms a target links: an include that runs up or sideways fails to build.

# palabrix_room_includes(TARGET ROOM [PRIVATE]): makes src/ROOM reachable as "ROOM/..." from TARGET,
# and from what links it unless PRIVATE.
function(palabrix_room_includes target room)
  set(root ${PROJECT_BINARY_DIR}/rooms/${room})
  if(NOT IS_SYMLINK ${root}/${room})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${room} ${root}/${room} SYMBOLIC)
  endif()
  set(scope PUBLIC)
  if(ARGV2 STREQUAL "PRIVATE")
    set(scope PRIVATE)
  elseif(ARGV2 STREQUAL "INTERFACE")
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# palabrix_room(ROOM [LINKS target...] [EXCLUDE file...]): the static library palabrix_ROOM of the
# sources in src/ROOM (less EXCLUDE), linking LINKS publicly: a room's headers may use what lies
# below it.
function(palabrix_room room)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;EXCLUDE")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${room}/*.cpp ${PROJECT_SOURCE_DIR}/src/${room}/*.h)
  foreach(file IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${room}/${file})
  endforeach()
  add_library(palabrix_${room} STATIC ${sources})
  palabrix_room_includes(palabrix_${room} ${room})
  target_link_libraries(palabrix_${room} PUBLIC ${arg_LINKS})
  set_property(GLOBAL APPEND PROPERTY PALABRIX_ROOMS ${room})
endfunction()
