# The grid control: its geometry, formats, operations, painting and input.
quillmark_test(platform_grid_test SOURCES FlexGridTest.cpp LIBS qm_platform_gui)
