# Whole parameter sets: transfers against the paced simulator, and load,
# save and compare in memory.
add_executable(quillmark_paramset_bench ${CMAKE_CURRENT_LIST_DIR}/ParamSetBench.cpp)
target_link_libraries(quillmark_paramset_bench PRIVATE qm_param qm_sim benchmark::benchmark)
target_compile_definitions(quillmark_paramset_bench PRIVATE
  QUILLMARK_BENCH_MODELS="${CMAKE_CURRENT_LIST_DIR}/models/")
quillmark_warnings(quillmark_paramset_bench)
