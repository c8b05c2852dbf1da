# SPDX-License-Identifier: GPL-3.0-or-later
# The program's icon in fixed sizes, rendered at build time: installed for the desktop, and built into the
# program as its window icon, so that no SVG renderer is loaded before its window shows. The small sizes
# are drawn by hand on their own pixel grid (packaging/icons/palabrix-N.svg), where the large drawing
# scaled down would blur into a smudge; the others are the large drawing, packaging/palabrix.svg.
set(PALABRIX_ICON_SIZES 16 22 24 32 48 64 128 256)
set(PALABRIX_DRAWN_ICON_SIZES 16 22 24 32)
find_program(RSVG_CONVERT rsvg-convert REQUIRED DOC "renders the icon's PNG sizes (Debian: librsvg2-bin)")
set(icon_pngs)
foreach(size IN LISTS PALABRIX_ICON_SIZES)
  if(size IN_LIST PALABRIX_DRAWN_ICON_SIZES)
    set(svg ${PROJECT_SOURCE_DIR}/packaging/icons/palabrix-${size}.svg)
  else()
    set(svg ${PROJECT_SOURCE_DIR}/packaging/palabrix.svg)
  endif()
  set(png ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}/palabrix.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rendering the ${size} px icon"
    VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
add_custom_target(palabrix_icons ALL DEPENDS ${icon_pngs})
