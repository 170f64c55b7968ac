// The program started on its main frame, in a program folder of its own,
// against simulated drives that the test starts first; the helpers a test of
// one of its windows shares with the others.
#pragma once

#include "ComboBoxChoice.h"
#include "ConnectedSetData.h"
#include "DocTemplate.h"
#include "DriveSimulator.h"
#include "MainFrame.h"
#include "PollCycle.h"
#include "SimulatedLine.h"
#include "TestFolder.h"
#include "TovrelApp.h"
#include "UserActions.h"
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
    // Chooses the entry listed as `text` (its start) in the station combo, as
    // a person does: the box takes the focus, F4 opens its list, the arrow
    // keys go to the entry and Enter takes it.
    static void ChooseEntry(QComboBox* combo, const QString& text) {
        ASSERT_TRUE(testsupport::BringToFront(*combo->window()));
        combo->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([combo] { return combo->hasFocus(); }, testsupport::kHungTestMs));
        // Taking the focus may refill the list: look the entry up afterwards.
        const int index = combo->findText(text, Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << text.toStdString();
        ASSERT_NO_FATAL_FAILURE(
            testsupport::ChooseInComboBox(combo, combo->itemText(index), testsupport::Hand::Keyboard));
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
