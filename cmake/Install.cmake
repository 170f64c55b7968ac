# Installation: the program, its language packs and default configuration
# (which seed each user's configuration folder), and the desktop entry and
# file types, so a file manager opens the program's files with it.
include(GNUInstallDirs)
install(TARGETS quillmark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUILLMARK_LANG_PACKS} ${QUILLMARK_DATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmark)
install(FILES ${QUILLMARK_MODEL_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmark/models)
install(FILES packaging/quillmark.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/quillmark-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quillmark.xml)
foreach(size 16 32 48 64 128 256)
  install(FILES app/res/icons/quillmark-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quillmark.png)
endforeach()
install(CODE "execute_process(COMMAND update-mime-database \$ENV{DESTDIR}${CMAKE_INSTALL_FULL_DATADIR}/mime ERROR_QUIET)")
