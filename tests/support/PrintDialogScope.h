// While alive, print dialogs are answered by the test and the printer
// settings start from the system's defaults; both are restored after, so no
// test inherits another's printer.
#pragma once

#include "PrintDialogs.h"

namespace testsupport {

class PrintDialogScope {
public:
    PrintDialogScope() { platform::resetPrinterSettings(); }
    ~PrintDialogScope() {
        platform::setPrintDialogAnswerer({});
        platform::resetPrinterSettings();
    }
    PrintDialogScope(const PrintDialogScope&) = delete;
    PrintDialogScope& operator=(const PrintDialogScope&) = delete;
};

} // namespace testsupport
