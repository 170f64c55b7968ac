# Precompiled headers. The Qt headers (and, in the tests, Google Test) are
# most of what a window source or a test compiles; each set is compiled once
# and reused by every target of its kind. A precompiled header only fits code
# compiled with the same flags and definitions, so the window libraries and
# the test programs have one each: qm_platform_gui and qm_testsupport compile
# them, the others reuse theirs.
set(QUILLMARK_GUI_PCH_HEADERS
  <QApplication> <QDialog> <QWidget> <QMdiSubWindow> <QPushButton> <QLabel> <QLineEdit> <QComboBox>
  <QKeyEvent> <QTimer> <QString> <QStringList> <QFileInfo> <QVariant>
  <algorithm> <functional> <map> <memory> <string> <vector>)
set(QUILLMARK_TEST_PCH_HEADERS
  <gtest/gtest.h> <QTest> <QSignalSpy> <QApplication> <QDialog> <QPushButton> <QLabel> <QLineEdit>
  <QComboBox> <QMdiArea> <QTimer> <QTranslator> <QTemporaryDir>
  <chrono> <cstring> <functional> <memory> <string> <thread> <vector>)

# A window library: reuses the header compiled for qm_platform_gui.
function(quillmark_gui_pch target)
  target_precompile_headers(${target} REUSE_FROM qm_platform_gui)
endfunction()
