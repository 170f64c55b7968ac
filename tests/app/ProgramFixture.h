// The program started on its main frame, in a program folder of its own,
// against simulated drives that the test starts first; the helpers a test of
// one of its windows shares with the others.
#pragma once

#include "ConnectedSetData.h"
#include "DocTemplate.h"
#include "DriveSimulator.h"
#include "MainFrame.h"
#include "PollCycle.h"
#include "SimulatedLine.h"
#include "TestFolder.h"
#include "TovrelApp.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <utility>

struct ProgramFixture : ::testing::Test {
    explicit ProgramFixture(bool withShippedFiles = false) : folder(withShippedFiles) {}

    // Adds the document templates and starts the program.
    template <class... Templates> void StartProgram(Templates... templates) {
        (theApp.AddDocTemplate(std::move(templates)), ...);
        ASSERT_TRUE(theApp.InitInstance({}));
        frame = theApp.GetMainWnd();
    }
    void TearDown() override {
        theApp.ExitInstance();
        testsupport::UseEnglishPack();
        testsupport::StopSimulatedLine(simulator);
    }

    // Waits for `count` polls of the window's poll cycle to be applied.
    template <class Window> static bool WaitPolls(Window* window, int count = 1) {
        QSignalSpy applied(&window->PollCycle(), &CUiePollCycle::PollApplied);
        return QTest::qWaitFor([&] { return applied.count() >= count; }, testsupport::kHungTestMs);
    }
    template <class T> static T* Control(QWidget* page, const char* name) {
        T* control = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Chooses the entry listed as `text` in the station combo, as a person does.
    static void ChooseEntry(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text, Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setFocus();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // The current entry as the list file holds it now.
    static int StoredEntryNo() {
        CConnectedSetData list;
        EXPECT_EQ(list.readData(), 0);
        return list.getConnectionNo();
    }

    testsupport::TempProgramFolder folder;
    std::unique_ptr<sim::DriveSimulator> simulator;
    CMainFrame* frame = nullptr;
};
