// The program started with the parameter editor's document kind against the
// simulated drives of prmtest::DriveTest, and a document read from a drive.
#pragma once

#include "ConfigFiles.h"
#include "MainFrame.h"
#include "PrmDocTemplate.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"
#include "PrmTestSupport.h"
#include "TovrelApp.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace prmtest {

struct EditorTest : DriveTest {
    CPrmEditDoc* doc = nullptr;
    CPrmEditView* view = nullptr;

    void TearDown() override {
        theApp.ExitInstance();
        DriveTest::TearDown();
    }

    // Starts the program with no start-up dialog and the parameter set as the
    // kind File New offers, whatever an earlier test left.
    static void StartEditor() {
        ASSERT_TRUE(WriteMainIniInt("FileSerive", "InitialDialog", 0));
        theApp.SetFileKind(0);
        theApp.AddDocTemplate(MakePrmDocTemplate());
        ASSERT_TRUE(theApp.InitInstance({}));
    }

    // A new document read from the drive of connection entry `entry`, shown;
    // it becomes doc and view.
    void OpenNewDoc(int entry = 1) {
        ASSERT_EQ(theApp.GetMainWnd()->OpenNewDocFromStation(entry, QStringLiteral(".FPD")), 0);
        doc = qobject_cast<CPrmEditDoc*>(theApp.GetDocTemplates().front()->GetDocuments().front());
        ASSERT_NE(doc, nullptr);
        view = qobject_cast<CPrmEditView*>(doc->GetViews().front());
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
    }

    CPrmDataSet& Set() { return *doc->GetDataSet(); }
};

} // namespace prmtest
