# Parameter sets: the set record, new default sets, parameter files (.FPD),
# drive transfers of whole sets, edits, rules and model texts.
target_sources(qm_cindral PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ParaSetRecord.h
  ${CMAKE_CURRENT_LIST_DIR}/ParaSet.cpp ${CMAKE_CURRENT_LIST_DIR}/ParaSet.h
  ${CMAKE_CURRENT_LIST_DIR}/ParaSetHandles.cpp ${CMAKE_CURRENT_LIST_DIR}/ParaSetHandles.h
  ${CMAKE_CURRENT_LIST_DIR}/ParaSetFields.cpp ${CMAKE_CURRENT_LIST_DIR}/ParaSetFields.h
  ${CMAKE_CURRENT_LIST_DIR}/ParaSetModel.cpp ${CMAKE_CURRENT_LIST_DIR}/ParaSetModel.h
  ${CMAKE_CURRENT_LIST_DIR}/ParaSetRules.cpp ${CMAKE_CURRENT_LIST_DIR}/ParaSetRules.h
  ${CMAKE_CURRENT_LIST_DIR}/ParaSetFile.cpp ${CMAKE_CURRENT_LIST_DIR}/ParaSetFile.h
  ${CMAKE_CURRENT_LIST_DIR}/ParaFpdFile.cpp ${CMAKE_CURRENT_LIST_DIR}/ParaFpdFile.h
  ${CMAKE_CURRENT_LIST_DIR}/ParaSetTransfer.cpp ${CMAKE_CURRENT_LIST_DIR}/ParaSetTransfer.h
  ${CMAKE_CURRENT_LIST_DIR}/ParaSetTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParaFileInfo.cpp
)
