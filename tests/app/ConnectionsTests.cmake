# The connection dialogs, the serial port list and the drive tools, against
# simulated drives on a pseudo-terminal.
if(TARGET qm_sim)
  quillmark_test(app_connections_test
    SOURCES ConnectSetDlgTest.cpp CommSetDlgTest.cpp SerialPortsTest.cpp DriveToolsTest.cpp
            ConnectionsFixture.h SerialPortTable.h TestDocument.h
    LIBS qm_app qm_sim)
endif()
