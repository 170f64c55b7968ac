# The simulated drive: parameters, state and the answers to the mailbox
# commands. Used by the simulator's transport (qm_sim) and the tests.
add_library(qm_sim_drive STATIC
  Drive.cpp Drive.h DriveState.h DriveProtocol.h
  DriveParams.cpp DriveParams.h
  DriveMotion.cpp DriveMotion.h
  DriveTrial.cpp
  DriveMonitor.cpp
  DriveServoAccess.cpp
  DriveAlarms.cpp DriveAlarms.h
  DriveTerminals.cpp DriveTerminals.h
  DriveDamping.cpp DriveDamping.h
  DriveEthercat.cpp DriveEthercat.h
  DrivePositionTable.cpp DrivePositionTable.h
  DriveTrace.cpp DriveTrace.h
  DriveScript.cpp DriveScript.h
)
# The mailbox command codes are shared with the link library (header only).
target_include_directories(qm_sim_drive PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} PRIVATE ${PROJECT_SOURCE_DIR}/drivecall)
target_link_libraries(qm_sim_drive PUBLIC qm_drivemodel)
quillmark_warnings(qm_sim_drive)
