#Tests of the simulated drive, driven directly on a hand - advanced clock.
quillmark_test(
    sim_drive_test SOURCES DriveTestParams.cpp DriveTestCommands.cpp DriveTestFixture.h LIBS qm_sim_drive)
