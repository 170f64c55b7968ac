# The base classes of the program's dialogs and pages: scalable dialog and
# page, and the progress dialog with its two transfer animations.
target_sources(qm_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ScalableDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/ScalableDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ScalablePage.cpp ${CMAKE_CURRENT_LIST_DIR}/ScalablePage.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgressDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/ProgressDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ui/D10248.ui
)
qt_add_resources(qm_app "baseui_images" PREFIX "/" BASE res FILES
  res/progress/pc2drive.gif
  res/progress/drive2pc.gif
)
