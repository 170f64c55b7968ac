# The close confirmation dialog that documents with unsaved work ask.
target_sources(qm_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileCloseDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/FileCloseDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ui/D10276.ui
)
