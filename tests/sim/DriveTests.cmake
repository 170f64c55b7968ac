# Tests of the simulated drive, driven directly on a hand-advanced clock.
quillmark_test(sim_drive_test
  SOURCES DriveTestFixture.h DriveTestParams.cpp DriveTestCommands.cpp DriveTestMotion.cpp
          DriveTestTerminals.cpp DriveTestEthercat.cpp DriveTestPositionTable.cpp DriveTestTrace.cpp
          DriveTestScript.cpp
  LIBS qm_sim_drive)
