// The document's update once the trace window holds samples, as the end of a
// load runs it: the window asks whether the settings may still change, and
// the user answers OK. Anything else shown, or no question, is a failure.
#pragma once

#include "Document.h"
#include "LanguagePack.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace testsupport {

inline ::testing::AssertionResult UpdateShownTraceAllowingSettings(CUieDocument& document) {
    MessageBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::Ok);
    document.UpdateAllViews(nullptr);
    if (boxes.Boxes().size() == 1 && boxes.Boxes()[0].text == platform::resString(10834u))
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << boxes.Boxes().size() << " boxes instead of the settings question:";
    for (const auto& box : boxes.Boxes())
        failure << " [" << box.text.toStdString() << "]";
    return failure;
}

} // namespace testsupport
