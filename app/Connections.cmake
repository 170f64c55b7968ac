# The connection dialogs and the drive tools: communication settings with the
# serial port list, connection table, protocol change and software reset.
target_sources(qm_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommSetDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/CommSetDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ConnectSetDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/ConnectSetDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ConnectionCommands.cpp ${CMAKE_CURRENT_LIST_DIR}/ConnectionCommands.h
  ${CMAKE_CURRENT_LIST_DIR}/DriveToolList.cpp ${CMAKE_CURRENT_LIST_DIR}/DriveToolList.h
  ${CMAKE_CURRENT_LIST_DIR}/ProtocolChgDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/ProtocolChgDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/SerialPorts.cpp ${CMAKE_CURRENT_LIST_DIR}/SerialPorts.h
  ${CMAKE_CURRENT_LIST_DIR}/SetInvInfDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/SetInvInfDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ToolSrvRstDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/ToolSrvRstDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ui/D10111.ui
  ${CMAKE_CURRENT_LIST_DIR}/ui/D323.ui
  ${CMAKE_CURRENT_LIST_DIR}/ui/D325.ui
  ${CMAKE_CURRENT_LIST_DIR}/ui/D522.ui
  ${CMAKE_CURRENT_LIST_DIR}/ui/D31777.ui
)
target_link_libraries(qm_app PUBLIC Qt6::SerialPort)
