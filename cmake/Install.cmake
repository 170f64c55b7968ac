# Installation: the program and the drive simulator, their shared libraries,
# the language packs and default configuration (which seed each user's
# configuration folder), and the desktop entry and file types, so a file
# manager opens the program's files with it.

# The program's shared libraries go into its own library folder, where its
# RPATH ($ORIGIN/../lib/quillmark) finds them; so does the simulator's, which
# stands in for drives when trying the program out.
install(TARGETS quillmark quillmark-drivesim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS qm_platform_core qm_drivemodel qm_drivecall qm_cindral wavetap LIBRARY DESTINATION ${QUILLMARK_LIBDIR})
install(FILES ${QUILLMARK_LANG_PACKS} ${QUILLMARK_DATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmark)
install(FILES ${QUILLMARK_MODEL_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmark/models)
install(FILES packaging/quillmark.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/quillmark-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quillmark.xml)
foreach(size 16 32 48 64 128 256)
  install(FILES app/res/icons/quillmark-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quillmark.png)
endforeach()
# The prefix is read when installing: `cmake --install --prefix` may differ
# from the one configured. Without update-mime-database nothing is done.
install(CODE "execute_process(COMMAND update-mime-database
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/mime\" ERROR_QUIET)")
