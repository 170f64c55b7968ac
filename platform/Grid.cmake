# The grid control of the program's tables: geometry, formats, the widget, its
# input and its painting.
target_sources(qm_platform_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FlexGridAxis.cpp ${CMAKE_CURRENT_LIST_DIR}/FlexGridAxis.h
  ${CMAKE_CURRENT_LIST_DIR}/FlexGridFormat.cpp ${CMAKE_CURRENT_LIST_DIR}/FlexGridFormat.h
  ${CMAKE_CURRENT_LIST_DIR}/FlexGrid.cpp ${CMAKE_CURRENT_LIST_DIR}/FlexGrid.h
  ${CMAKE_CURRENT_LIST_DIR}/FlexGridInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlexGridPaint.cpp
)
