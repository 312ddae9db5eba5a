# `cmake --install`: the two programs, their manual pages and the demo
# adventure under the usual folders of the prefix.
include(GNUInstallDirs)
install(TARGETS fablemoor fablemoor-db RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES docs/fablemoor.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES docs/fablemoor-db.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/adventures/DEMO.ADV adventures/demo.fab adventures/demo.walkthrough
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fablemoor)
