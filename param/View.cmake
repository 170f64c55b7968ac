# The parameter editor's view: the tabbed sheet with the chart page, the
# write road, and the parameter document kind the program registers.
add_library(qm_param_view STATIC
  PrmEditView.cpp PrmEditView.h
  PrmWriteRoad.cpp
  PrmWriteReport.cpp PrmWriteReport.h
  PrmTargetStation.cpp PrmTargetStation.h
  PrmChartEditPage.cpp PrmChartEditPage.h
  PrmChartTree.cpp
  PrmChartRows.cpp
  PrmDocTemplate.cpp PrmDocTemplate.h
  ui/D10242.ui
)
set_target_properties(qm_param_view PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR}/ui)
target_include_directories(qm_param_view PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qm_param_view PUBLIC qm_param)
quillmark_warnings(qm_param_view)

# The program opens parameter documents in this view.
target_link_libraries(quillmark PRIVATE qm_param_view)
