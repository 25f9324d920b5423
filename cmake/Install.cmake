# cmake --install: the game under PREFIX/bin, its assets under PREFIX/share/longdraw/assets (where the
# installed binary looks for them), the compiled message catalogs beside them, a desktop entry and its
# icon. The sample scene is a test fixture only.
install(TARGETS longdraw RUNTIME DESTINATION bin)
install(DIRECTORY assets/ DESTINATION share/longdraw/assets
  PATTERN "Sample*.json" EXCLUDE
  PATTERN "sample-*.svg" EXCLUDE)
install(DIRECTORY ${LONGDRAW_CATALOGS} DESTINATION share/longdraw)
install(FILES packaging/longdraw.desktop DESTINATION share/applications)
install(FILES assets/art/app-icon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME longdraw.svg)
