# The scalable dialog and page, and the progress dialog.
quillmark_test(app_baseui_test SOURCES ScalableTest.cpp ProgressDlgTest.cpp LIBS qm_app)
