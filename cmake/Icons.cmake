# SPDX-License-Identifier: GPL-3.0-or-later
# The program's icon in fixed sizes, rendered from the SVG at build time: installed for the desktop, and
# built into the program as its window icon, so that no SVG renderer is loaded before its window shows.
set(PALABRIX_ICON_SIZES 16 32 48 64 128 256)
find_program(RSVG_CONVERT rsvg-convert REQUIRED DOC "renders the icon's PNG sizes (Debian: librsvg2-bin)")
set(icon_pngs)
foreach(size IN LISTS PALABRIX_ICON_SIZES)
  set(png ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}/palabrix.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png
            --output=${png} ${PROJECT_SOURCE_DIR}/packaging/palabrix.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/palabrix.svg
    COMMENT "Rendering the ${size} px icon"
    VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
add_custom_target(palabrix_icons ALL DEPENDS ${icon_pngs})
