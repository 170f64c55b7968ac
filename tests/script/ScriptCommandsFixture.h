// The script window in the program against simulated drives on a
// pseudo-terminal: station 1 a script drive (QS700), station 2 a drive that
// takes no scripts (QE600, code 4970), station 3 a silent one. The current
// connection is chosen per test. Boxes are answered through the recorder, the
// file dialog through its answerer, and modal dialogs by actions queued with
// WhenShown, as a person answers them.
#pragma once

#include "../app/ConnectionsFixture.h"

#include "CommandIds.h"
#include "ConfigFiles.h"
#include "FileDialog.h"
#include "MainFrame.h"
#include "ProgressDlg.h"
#include "ScriptDocTemplate.h"
#include "ScriptDownloadDlg.h"
#include "ScriptEditDlg.h"
#include "ScriptEditDoc.h"
#include "ScriptEditView.h"
#include "ScriptEditorProgram.h"
#include "ScriptPageMenu.h"
#include "TovrelApp.h"
#include "UserActions.h"
#include "WhenShown.h"

#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

struct ScriptCommandsFixture : ::testing::Test, testsupport::ModalActionQueue, ScriptEditorProgram {
    static constexpr int kScriptStation = 1;
    static constexpr int kNoScriptStation = 2;
    static constexpr int kSilentStation = 3;

    testsupport::TempProgramFolder folder{true};
    testsupport::EnglishPack pack;
    std::unique_ptr<sim::DriveSimulator> simulator;
    testsupport::MessageBoxRecorder boxes;
    CScriptEditView* view = nullptr;

    // The current connection's station; a derived fixture sets another one.
    int initialStation = kScriptStation;

    void SetUp() override {
        // The progress dialog polls and closes quickly, so tests do not wait.
        CUieProgressDlg::SetTimingForTests({20, 20, 15000});
        sim::SimulatorOptions options;
        options.stations = {
            {kScriptStation, "QS700"}, {kNoScriptStation, "QE600"}, {kSilentStation, "QS700"}};
        simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        ASSERT_TRUE(simulator->Start(&error)) << error;
        simulator->SetOffline(kSilentStation, true);
        ASSERT_NO_FATAL_FAILURE(UseStation(initialStation));
        CConnectedSetData().setnState();
        ASSERT_NO_FATAL_FAILURE(UseSimulatorPort(*simulator));

        ASSERT_NO_FATAL_FAILURE(StartProgram());
        view = OpenScriptWindow();
        ASSERT_TRUE(view);
    }
    void TearDown() override {
        EndProgram(boxes);
        drivecall::ClosePort();
        simulator.reset();
        CUieProgressDlg::SetTimingForTests(CUieProgressDlg::kDefaultTiming);
    }

    // The script-area requests (area 0xC0) heard after `after`.
    std::vector<sim::LoggedRequest> ScriptRequests(std::uint64_t after) const {
        std::vector<sim::LoggedRequest> found;
        for (const sim::LoggedRequest& request : simulator->RequestLogSince(after))
            if (request.area == 0xC0)
                found.push_back(request);
        return found;
    }
    std::vector<int> SubCommands(std::uint64_t after) const {
        std::vector<int> subs;
        for (const sim::LoggedRequest& request : ScriptRequests(after))
            subs.push_back(request.item);
        return subs;
    }

    // Makes the entry of `station` the current connection.
    static void UseStation(int station) {
        WriteConnectionTable(
            {{1, kScriptStation, "Script"}, {2, kNoScriptStation, "EtherCAT"}, {3, kSilentStation, "Silent"}},
            station);
    }

    CScriptEditDlg& Page() const { return *view->Page(); }
    CScriptEditDoc& Document() const { return *view->GetScriptDoc(); }
    QPlainTextEdit& Output() const { return *Page().findChild<QPlainTextEdit*>(QStringLiteral("c3057")); }
    // The output pane's lines without their time stamps.
    QStringList OutputLines() const {
        QStringList lines;
        for (const QString& line : Output().toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype at = line.indexOf(QStringLiteral("  "));
            lines << (at < 0 ? line : line.mid(at + 2)).trimmed();
        }
        return lines;
    }
    // Replaces the editor's text, as a person selects all and types (the
    // text is set directly: typing thousands of lines takes too long).
    void SetScript(const QByteArray& text) { Page().Editor().SetText(text, false); }

    // Presses the page's button `id` with the mouse.
    ::testing::AssertionResult ClickPageButton(int id) {
        auto* button = Page().findChild<QToolButton*>(QStringLiteral("c%1").arg(id));
        if (!button)
            return ::testing::AssertionFailure() << "no button " << id;
        if (!button->isEnabled())
            return ::testing::AssertionFailure() << "button " << id << " is disabled";
        QTest::mouseClick(button, Qt::LeftButton);
        testsupport::LetPostedWorkRun(); // the page carries out the command it posted
        return ::testing::AssertionSuccess();
    }
    // Runs command `id` from the page's context menu, as a person picks it.
    ::testing::AssertionResult RunContextCommand(int id) {
        for (QAction* action : Page().ContextMenu()->actions())
            if (action->property("scriptCommand").toInt() == id) {
                emit Page().ContextMenu()->aboutToShow();
                if (!action->isEnabled())
                    return ::testing::AssertionFailure() << "context command " << id << " is disabled";
                action->trigger();
                testsupport::LetPostedWorkRun();
                return ::testing::AssertionSuccess();
            }
        return ::testing::AssertionFailure() << "no context command " << id;
    }
    // Runs menu command `id` and lets the page carry out what it posted.
    ::testing::AssertionResult RunMenuCommand(int id) {
        auto result = testsupport::RunCommand(*frame, id);
        testsupport::LetPostedWorkRun();
        return result;
    }

    // The texts of the boxes shown so far.
    QStringList BoxTexts() const {
        QStringList texts;
        for (const auto& box : boxes.Boxes())
            texts << box.text;
        return texts;
    }
    static QString Text(unsigned id) { return platform::resString(id); }
};

// Ticks a check box or picks a radio with the keyboard: the focus to it,
// then Space.
inline void Tick(QAbstractButton* button) {
    ASSERT_TRUE(button);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
}

// Downloads with the options dialog as a person sets it; answers the start
// question with `start` (NoButton: a download that fails asks none).
inline void Download(ScriptCommandsFixture& f, bool sourceText, QMessageBox::StandardButton start) {
    f.WhenShown<CScriptDownloadDlg>([sourceText](CScriptDownloadDlg& dialog) {
        auto* source = dialog.findChild<QCheckBox*>("c2630");
        if (source->isChecked() != sourceText)
            Tick(source);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    if (start != QMessageBox::NoButton)
        f.boxes.QueueAnswer(start);
    ASSERT_TRUE(f.ClickPageButton(CScriptEditDlg::kDownload));
}
