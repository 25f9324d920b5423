# cmake --install: the game under PREFIX/bin, its assets under PREFIX/share/longdraw/assets (where the
# installed binary looks for them), the compiled message catalogs beside them, a desktop entry, its icon and
# the AppStream metainfo. The sample scene is a test fixture only.
# Debian keeps games in /usr/games; the assets are found from either, through ../share.
set(LONGDRAW_INSTALL_BINDIR bin CACHE STRING "Where under the prefix the game is installed")
install(TARGETS longdraw RUNTIME DESTINATION ${LONGDRAW_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION share/longdraw/assets
  PATTERN "Sample*.json" EXCLUDE
  PATTERN "sample-*.svg" EXCLUDE)
install(DIRECTORY ${LONGDRAW_CATALOGS} DESTINATION share/longdraw)
install(FILES packaging/longdraw.desktop DESTINATION share/applications)
install(FILES packaging/com.ridgeway.duelplay.longdraw.metainfo.xml DESTINATION share/metainfo)
install(FILES assets/art/app-icon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME longdraw.svg)

# The icon rendered for the theme's fixed sizes by rsvg-convert (librsvg2-bin), as a distribution's
# package ships it.
option(LONGDRAW_PNG_ICONS "Render the PNG icons at build time (rsvg-convert)" OFF)
if(LONGDRAW_PNG_ICONS)
  find_program(LONGDRAW_RSVG_CONVERT rsvg-convert REQUIRED)
  set(icon ${PROJECT_SOURCE_DIR}/assets/art/app-icon.svg)
  set(pngs)
  foreach(size 48 64 96 128 256 512)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/longdraw.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${LONGDRAW_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon}
      DEPENDS ${icon} VERBATIM)
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
    list(APPEND pngs ${png})
  endforeach()
  add_custom_target(longdraw_png_icons ALL DEPENDS ${pngs})
endif()
