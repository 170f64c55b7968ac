# Parameter sets: new default sets, files, edits and texts; and whole-set
# transfers against the drive simulator.
quillmark_test(cindral_paraset_test
  SOURCES ParaSetFileTest.cpp ParaSetEditTest.cpp ParaSetFixture.h
  LIBS qm_cindral)
if(TARGET qm_drivecall AND TARGET qm_sim)
  quillmark_test(cindral_paraset_transfer_test
    SOURCES ParaSetTransferTest.cpp ParaSetFixture.h
    LIBS qm_cindral qm_sim)
endif()
