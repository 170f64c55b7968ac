// The program started with the script editor's document kind and its main
// window shown; file dialogs are answered from fileAnswers, in turn, and
// recorded in fileRequests.
#pragma once

#include "CommandIds.h"
#include "ConfigFiles.h"
#include "FileDialog.h"
#include "MainFrame.h"
#include "ScriptDocTemplate.h"
#include "ScriptEditView.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

#include <vector>

struct ScriptEditorProgram {
    CMainFrame* frame = nullptr;
    std::vector<platform::FileDialogRequest> fileRequests;
    QStringList fileAnswers;

    void StartProgram() {
        ASSERT_TRUE(WriteMainIniInt("FileSerive", "InitialDialog", 0));
        theApp.AddDocTemplate(MakeScriptDocTemplate());
        ASSERT_TRUE(theApp.InitInstance({}));
        frame = theApp.GetMainWnd();
        frame->show();
        platform::setFileDialogAnswerer([this](const platform::FileDialogRequest& request) {
            fileRequests.push_back(request);
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        });
    }
    // Ends the program; `boxes` answers No to a question about closing.
    static void EndProgram(testsupport::MessageBoxRecorder& boxes) {
        platform::setFileDialogAnswerer({});
        boxes.QueueAnswer(QMessageBox::No);
        theApp.ExitInstance();
    }

    // Opens the script window with its command, as a person does.
    CScriptEditView* OpenScriptWindow() {
        EXPECT_TRUE(testsupport::RunCommand(*frame, cmd::ScriptEditor));
        QApplication::processEvents();
        auto* view = qobject_cast<CScriptEditView*>(frame->GetActiveView());
        if (view)
            QApplication::processEvents(); // the posted refresh
        return view;
    }
};
