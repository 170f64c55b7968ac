# The grid control with a parameter-sized table.
add_executable(quillmark_grid_bench ${CMAKE_CURRENT_LIST_DIR}/FlexGridBench.cpp)
target_link_libraries(quillmark_grid_bench PRIVATE qm_platform_gui benchmark::benchmark)
quillmark_warnings(quillmark_grid_bench)
