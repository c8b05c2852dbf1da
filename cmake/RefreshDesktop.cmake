# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds the caches through which a desktop finds the menu entry and the .vdb file type in DATADIR.
# Run by `cmake --install` and by the uninstall target; a missing tool or a failure only warns, as the
# files themselves are in place and the desktop rebuilds its caches at the next login or update.

# Runs TOOL on FOLDER when the tool is installed and WHERE (the files it indexes) is a folder.
function(_palabrix_refresh_cache tool folder where)
  find_program(tool_path ${tool} NO_CACHE)
  if(tool_path AND IS_DIRECTORY "${where}")
    execute_process(COMMAND "${tool_path}" "${folder}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(WARNING "${tool} ${folder} failed: ${err}")
    endif()
  endif()
endfunction()

function(palabrix_refresh_desktop datadir)
  _palabrix_refresh_cache(update-mime-database "${datadir}/mime" "${datadir}/mime/packages")
  _palabrix_refresh_cache(update-desktop-database "${datadir}/applications" "${datadir}/applications")
endfunction()
