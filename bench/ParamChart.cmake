# The parameter chart page with a full set of 1500 parameters.
if(TARGET qm_param_view)
  add_executable(quillmark_param_chart_bench ${CMAKE_CURRENT_LIST_DIR}/ParamChartBench.cpp)
  target_link_libraries(quillmark_param_chart_bench PRIVATE qm_param_view benchmark::benchmark)
  quillmark_warnings(quillmark_param_chart_bench)
endif()
