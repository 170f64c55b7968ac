# The parameter editor view and its chart page.
quillmark_test(param_view_test
  SOURCES PrmChartPageTest.cpp PrmWriteReportTest.cpp EnglishPack.h
  LIBS qm_param_view)
if(TARGET qm_sim)
  quillmark_test(param_view_drive_test
    SOURCES PrmEditViewDriveTest.cpp PrmTestSupport.h
    LIBS qm_param_view qm_sim)
endif()
