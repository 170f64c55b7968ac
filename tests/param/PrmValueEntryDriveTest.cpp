// The value entry dialog as a person uses it from the chart page, against
// the drive simulator over a pseudo-terminal: a double click on a value
// opens it; typing, Tab, the spin and Enter follow the range with their
// beeps; OK brings the value into the document; Read and Write reach the
// drive of the drive box (mbpoll is the independent peer) and leave the
// document alone; every failure shows the fixed box of its direction,
// keeps the dialog and its value, and closes what it opened, once.
#include "Beep.h"
#include "Cindral.h"
#include "Drivecall.h"
#include "FlexGrid.h"
#include "MainFrame.h"
#include "MbpollRun.h"
#include "PaintWatch.h"
#include "PrmChartEditPage.h"
#include "PrmDocTemplate.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"
#include "PrmEditorTest.h"
#include "PrmFuncCodeSetValDlg.h"
#include "PrmTestSupport.h"
#include "UpDownControl.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <set>
#include <string>

using prmtest::Address;
using prmtest::EntryNumber;
using prmtest::OnModal;
using prmtest::Param;
using testsupport::ClickButton;
using testsupport::MessageBoxRecorder;
using testsupport::TypeInto;

namespace {

const QString kReadError = QStringLiteral("参数读取错误！");
const QString kWriteError = QStringLiteral("参数写入错误！");

// The stations the dialog opened and closed, counted around the library's
// own calls.
struct StationLog {
    static inline std::multiset<int> open;
    static inline int opens = 0;
    static inline int failedOpens = 0;
    static inline int closes = 0;
    static inline int strayCloses = 0; // a handle that was not open
    static inline int writes = 0;
    // Runs after each write, on the thread that wrote.
    static inline std::function<void()> afterWrite;

    static short Open(int station, int* handle) {
        const short result = openStation(station, handle);
        if (result == 0) {
            ++opens;
            open.insert(*handle);
        } else {
            ++failedOpens;
        }
        return result;
    }
    static short Close(int handle) {
        ++closes;
        if (const auto it = open.find(handle); it != open.end())
            open.erase(it);
        else
            ++strayCloses;
        return Onc_Net_Close(handle);
    }
    static short Write(int station, int group, int number, int count, const void* types, void* reply,
                       const int* values) {
        ++writes;
        const short result = writePara(station, group, number, count, types, reply, values);
        if (afterWrite)
            afterWrite();
        return result;
    }
    static void Reset() {
        open.clear();
        opens = failedOpens = closes = strayCloses = writes = 0;
        afterWrite = nullptr;
    }
};

struct ValueEntry : prmtest::EditorTest {
    CPrmChartEditPage* page = nullptr;

    void SetUp() override {
        prmtest::EditorTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartEditor());
        // Every row shown: the start took the shipped level from the ini.
        g_bParaAuthority1 = true;
        g_bParaAuthority2 = true;
        StationLog::Reset();
        auto& calls = CPrmFuncCodeSetValDlg::DriveCalls();
        calls.openStation = &StationLog::Open;
        calls.closeStation = &StationLog::Close;
        calls.writePara = &StationLog::Write;
        ASSERT_NO_FATAL_FAILURE(OpenNewDoc());
        page = view->ChartPage();
        ASSERT_NE(page, nullptr);
        doc->SetModifiedFlag(false);
    }
    void TearDown() override {
        CPrmFuncCodeSetValDlg::DriveCalls() = CPrmFuncCodeSetValDlg::LibraryCalls();
        prmtest::EditorTest::TearDown();
    }

    // Double-clicks the cell of P<group>.<number> in `column`, scrolled into
    // view; `inDialog` acts on the value entry dialog if one opens. Returns
    // whether one opened.
    bool DoubleClick(int group, int number, int column,
                     const std::function<void(CPrmFuncCodeSetValDlg&)>& inDialog) {
        const int row = EntryNumber(Set(), group, number);
        EXPECT_GT(row, 0);
        CUieFlexGrid* grid = page->Grid();
        grid->SetTopRow(row);
        OnModal<CPrmFuncCodeSetValDlg> act([&inDialog](CPrmFuncCodeSetValDlg& dialog) {
            // The dialog a person works in is the active window.
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, testsupport::kHungTestMs));
            inDialog(dialog);
        });
        // The first click of a double click chooses the cell; the second is
        // the double click (QTest sends only that one).
        const QPoint cell = grid->CellRect(row, column).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        return act.Done();
    }

    // mbpoll's view of `count` parameters from P<group>.<number> on station 1.
    std::map<int, std::string> MbpollRead(int group, int number, int count) {
        drivecall::ClosePort(); // mbpoll takes the line
        const linktest::MbpollRun run = linktest::Mbpoll(simulator->PortPath(),
                                                         "-a 1 -t 4:int -B -c " + std::to_string(count) +
                                                             " -r " + std::to_string(Address(group, number)),
                                                         "");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run.values;
    }
    void MbpollWrite(int group, int number, int value) {
        drivecall::ClosePort();
        const linktest::MbpollRun run = linktest::Mbpoll(
            simulator->PortPath(), "-a 1 -t 4:int -B -r " + std::to_string(Address(group, number)),
            std::to_string(value));
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
};

QLineEdit& Edit(CPrmFuncCodeSetValDlg& dialog) {
    return *dialog.findChild<QLineEdit*>(QStringLiteral("c2380"));
}
QString Label(CPrmFuncCodeSetValDlg& dialog) {
    return dialog.findChild<QLabel*>(QStringLiteral("c2382"))->text();
}
QStringList Texts(const MessageBoxRecorder& boxes) {
    QStringList texts;
    for (const auto& box : boxes.Boxes())
        texts << box.text;
    return texts;
}

TEST_F(ValueEntry, ReadShowsTheValueAnotherMasterWroteAndLeavesTheDocumentAlone) {
    ASSERT_NO_FATAL_FAILURE(MbpollWrite(1, 43, 4321));
    const std::string before = prmtest::Contents(Set());
    MessageBoxRecorder boxes;
    const bool opened = DoubleClick(1, 43, 4, [&](CPrmFuncCodeSetValDlg& dialog) {
        EXPECT_EQ(Label(dialog), QStringLiteral("P1.43"));
        EXPECT_EQ(Edit(dialog).text(), QStringLiteral("3000"));
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2986")));
        EXPECT_EQ(Edit(dialog).text(), QStringLiteral("4321"));
        EXPECT_EQ(dialog.GetWorkingValue(), 4321);
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2")));
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(Texts(boxes), QStringList{});
    EXPECT_EQ(StationLog::opens, 1);
    EXPECT_EQ(StationLog::closes, 1);
    EXPECT_TRUE(StationLog::open.empty());
    EXPECT_TRUE(prmtest::Contents(Set()) == before) << "Read leaves the document alone";
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ValueEntry, WriteSendsTheLastAcceptedValueToExactlyThatParameter) {
    const std::string before = prmtest::Contents(Set());
    MessageBoxRecorder boxes;
    const std::uint64_t beeps = platform::beepCount();
    const bool opened = DoubleClick(1, 44, 4, [&](CPrmFuncCodeSetValDlg& dialog) {
        TypeInto(Edit(dialog), QStringLiteral("1234"));
        QTest::keyClick(&Edit(dialog), Qt::Key_Tab); // accepted
        TypeInto(Edit(dialog), QStringLiteral("-"));
        // Clicking Write leaves the box: a lone minus is refused with a beep,
        // and the value accepted before goes to the drive.
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2987")));
        EXPECT_EQ(dialog.GetWorkingValue(), 1234);
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2")));
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(platform::beepCount() - beeps, 1u);
    EXPECT_EQ(Texts(boxes), QStringList{});
    EXPECT_EQ(StationLog::writes, 1);
    EXPECT_EQ(StationLog::opens, 1);
    EXPECT_EQ(StationLog::closes, 1);
    const std::map<int, std::string> drive = MbpollRead(1, 43, 3);
    EXPECT_EQ(drive.at(Address(1, 43)), "3000");
    EXPECT_EQ(drive.at(Address(1, 44)), "1234");
    EXPECT_EQ(drive.at(Address(1, 45)), "300");
    EXPECT_TRUE(prmtest::Contents(Set()) == before) << "Write leaves the document alone";
    EXPECT_FALSE(doc->IsModified());
}

// Every way the drive can fail the dialog: the fixed box of the direction,
// the dialog still open with its value, the document as it was, and each
// station opened closed once.
TEST_F(ValueEntry, AFailureShowsTheFixedBoxAndKeepsTheDialog) {
    struct Case {
        const char* what;
        int group, number;
        const char* typed; // accepted with Tab before the button
        const char* button;
        std::function<void(ValueEntry&)> arrange;
        QString box;
        int opens;
    };
    const Case cases[] = {
        {"read-only", 3, 91, nullptr, "c2987", nullptr, kWriteError, 1},
        {"out of the drive's range", 1, 43, "6000", "c2987",
         [](ValueEntry& t) { Param(t.Set(), 1, 43)->maximum = 9000; }, kWriteError, 1},
        {"write-protected", 1, 44, "1500", "c2987", [](ValueEntry& t) { t.SetDriveValue(1, 2, 74, 1); },
         kWriteError, 1},
        {"silent station, read", 1, 44, nullptr, "c2986",
         [](ValueEntry& t) { t.simulator->SetOffline(1, true); }, kReadError, 1},
        {"silent station, write", 1, 44, "1500", "c2987",
         [](ValueEntry& t) { t.simulator->SetOffline(1, true); }, kWriteError, 1},
        {"no port, read", 1, 44, nullptr, "c2986",
         [](ValueEntry& t) { ASSERT_NO_FATAL_FAILURE(t.RemovePort()); }, kReadError, 0},
        {"no port, write", 1, 44, "1500", "c2987",
         [](ValueEntry& t) { ASSERT_NO_FATAL_FAILURE(t.RemovePort()); }, kWriteError, 0},
        // The station answers everything but the one parameter it lacks.
        {"lacking parameter, read", 1, 44, nullptr, "c2986",
         [](ValueEntry& t) { ASSERT_TRUE(t.simulator->LackParam(1, 1, 44, true)); }, kReadError, 1},
        {"lacking parameter, write", 1, 44, "1500", "c2987",
         [](ValueEntry& t) { ASSERT_TRUE(t.simulator->LackParam(1, 1, 44, true)); }, kWriteError, 1},
        // A value that has no raw value of the drive is never sent.
        {"no raw value", 1, 43, "5000000000000", "c2987",
         [](ValueEntry& t) { Param(t.Set(), 1, 43)->maximum = 1e13; }, kWriteError, 0},
        // A raw value the format cannot show is never shown.
        {"no display value", 1, 44, nullptr, "c2986",
         [](ValueEntry& t) { Param(t.Set(), 1, 44)->valueFormat = 999; }, kReadError, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartSimulator(0));
        StationLog::Reset();
        const std::int32_t driveBefore = DriveValue(1, c.group, c.number);
        if (c.arrange)
            c.arrange(*this);
        const std::string before = prmtest::Contents(Set());
        SPrdPara_Entry* entry = Param(Set(), c.group, c.number);
        ASSERT_NE(entry, nullptr);
        MessageBoxRecorder boxes;
        double kept = -1;
        bool stillOpen = false;
        const auto act = [&](CPrmFuncCodeSetValDlg& dialog) {
            if (c.typed) {
                TypeInto(Edit(dialog), QString::fromUtf8(c.typed));
                QTest::keyClick(&Edit(dialog), Qt::Key_Tab);
            }
            kept = dialog.GetWorkingValue();
            const QString text = Edit(dialog).text();
            EXPECT_TRUE(ClickButton(dialog, QString::fromUtf8(c.button)));
            stillOpen = dialog.isVisible();
            EXPECT_EQ(dialog.GetWorkingValue(), kept);
            EXPECT_EQ(Edit(dialog).text(), text);
            EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2")));
        };
        if (entry->notEditable) {
            // The chart does not open it for a read-only entry; the dialog itself
            // still meets the drive's refusal.
            CPrmFuncCodeSetValDlg dialog(view, view, &Set(), entry, doc);
            OnModal<CPrmFuncCodeSetValDlg> answer(act);
            dialog.DoModal();
            ASSERT_TRUE(answer.Done());
        } else {
            ASSERT_TRUE(DoubleClick(c.group, c.number, 4, act));
        }
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(Texts(boxes), QStringList{c.box});
        EXPECT_EQ(StationLog::opens, c.opens);
        EXPECT_EQ(StationLog::closes, c.opens) << "closed once after an open, never after a failed one";
        EXPECT_EQ(StationLog::strayCloses, 0);
        EXPECT_TRUE(StationLog::open.empty());
        EXPECT_TRUE(prmtest::Contents(Set()) == before) << "the document is untouched";
        EXPECT_FALSE(doc->IsModified());
        if (c.opens) {
            simulator->SetOffline(1, false);
            simulator->LackParam(1, c.group, c.number, false);
            EXPECT_EQ(DriveValue(1, c.group, c.number), driveBefore) << "the drive kept its value";
        }
    }
}

// The write to a drive that never answers waits, on the thread that wrote,
// until the dialog has painted: a write that held the GUI thread would never
// see it paint.
TEST_F(ValueEntry, TheDialogPaintsWhileItsWriteAsksASilentDrive) {
    simulator->SetOffline(1, true);
    MessageBoxRecorder boxes;
    bool painted = false;
    const bool opened = DoubleClick(1, 44, 4, [&](CPrmFuncCodeSetValDlg& dialog) {
        testsupport::PaintWatch paints(dialog);
        StationLog::afterWrite = [&] { painted = paints.WaitForPaints(3); };
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2987")));
        StationLog::afterWrite = nullptr;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2")));
    });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(painted);
    EXPECT_EQ(StationLog::writes, 1);
    EXPECT_EQ(Texts(boxes), QStringList{kWriteError});
    EXPECT_TRUE(StationLog::open.empty());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ValueEntry, TypingTabAndTheSpinFollowTheRangeWithABeep) {
    const std::uint64_t beeps = platform::beepCount();
    std::vector<QString> shown;
    std::vector<std::uint64_t> beepsAfter;
    const auto note = [&](CPrmFuncCodeSetValDlg& dialog) {
        shown.push_back(Edit(dialog).text());
        beepsAfter.push_back(platform::beepCount() - beeps);
    };
    const bool opened = DoubleClick(1, 13, 4, [&](CPrmFuncCodeSetValDlg& dialog) { // 0..25 ms, hundredths
        QLineEdit& edit = Edit(dialog);
        TypeInto(edit, QStringLiteral("30"));
        QTest::keyClick(&edit, Qt::Key_Tab);
        note(dialog); // clamped to the maximum
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_Down);
        note(dialog); // one step down
        auto* spin = dialog.findChild<platform::UpDownControl*>(QStringLiteral("c2381"));
        const QList<QToolButton*> arrows = spin->findChildren<QToolButton*>();
        QToolButton* up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
        QTest::mouseClick(up, Qt::LeftButton);
        note(dialog); // back up
        QTest::mouseClick(up, Qt::LeftButton);
        note(dialog); // at the maximum already
        TypeInto(edit, QStringLiteral("-"));
        QTest::keyClick(&edit, Qt::Key_Up);
        note(dialog); // a lone minus does not step
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2")));
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(shown, (std::vector<QString>{"25.00", "24.99", "25.00", "25.00", "-"}));
    EXPECT_EQ(beepsAfter, (std::vector<std::uint64_t>{1, 1, 1, 2, 3}));
    EXPECT_EQ(+Param(Set(), 1, 13)->value, 0.65) << "Cancel keeps the document";
}

TEST_F(ValueEntry, OkBringsTheValueIntoTheDocumentAndItsLinkedParameters) {
    const int row = EntryNumber(Set(), 1, 42);
    const std::uint64_t beeps = platform::beepCount();
    // P1.42 limits the speed limits P1.43 and P1.44 (3000 rpm).
    ASSERT_TRUE(DoubleClick(1, 42, 4, [&](CPrmFuncCodeSetValDlg& dialog) {
        TypeInto(Edit(dialog), QStringLiteral("2000.4"));
        QTest::keyClick(&Edit(dialog), Qt::Key_Return);
    }));
    EXPECT_EQ(platform::beepCount(), beeps);
    EXPECT_EQ(+Param(Set(), 1, 42)->value, 2000) << "rounded through the entry's format";
    EXPECT_TRUE(doc->IsModified());
    CUieFlexGrid* grid = page->Grid();
    EXPECT_EQ(grid->GetTextMatrix(row, 4), QStringLiteral("2000"));
    EXPECT_EQ(grid->GetTextMatrix(row, 1), QStringLiteral("△"));
    grid->SetRow(row);
    grid->SetCol(4);
    EXPECT_EQ(grid->GetCellForeColor(), 0x0000FFu) << "differs from the value last read";
    EXPECT_EQ(+Param(Set(), 1, 43)->value, 2000) << "the linked parameter follows";
    EXPECT_EQ(grid->GetTextMatrix(EntryNumber(Set(), 1, 43), 4), QStringLiteral("2000"));
    EXPECT_EQ(page->GetCurrentEntry(), row);
}

TEST_F(ValueEntry, EnterWithALoneMinusBeepsAndKeepsTheDialogOpen) {
    const std::uint64_t beeps = platform::beepCount();
    bool stillOpen = false;
    ASSERT_TRUE(DoubleClick(1, 44, 4, [&](CPrmFuncCodeSetValDlg& dialog) {
        TypeInto(Edit(dialog), QStringLiteral("-"));
        QTest::keyClick(&Edit(dialog), Qt::Key_Return);
        stillOpen = dialog.isVisible();
        EXPECT_EQ(dialog.GetWorkingValue(), 3000);
        EXPECT_EQ(platform::beepCount() - beeps, 1u);
        TypeInto(Edit(dialog), QStringLiteral("9999"));
        QTest::keyClick(&Edit(dialog), Qt::Key_Return); // clamped, with a beep
    }));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(platform::beepCount() - beeps, 2u);
    EXPECT_EQ(+Param(Set(), 1, 44)->value, 5000);
}

// OK takes only a text that is a number as a whole: any other beeps, keeps
// the dialog open with the text to correct, and the document keeps its
// value. A number beyond the range is held to it, with a beep.
TEST_F(ValueEntry, OkTakesOnlyATextThatIsANumber) {
    struct Case {
        const char* text;
        bool taken;
        double value; // P1.44 afterwards (0..5000, 3000 at first)
    };
    const Case cases[] = {
        {"1x5", false, 3000}, {"abc", false, 3000},  {"-", false, 3000},   {"", false, 3000},
        {"7x", false, 3000},  {"0x1G", false, 3000}, {"5001", true, 5000}, {" 1234 ", true, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::uint64_t beeps = platform::beepCount();
        bool stillOpen = false;
        QString left;
        ASSERT_TRUE(DoubleClick(1, 44, 4, [&](CPrmFuncCodeSetValDlg& dialog) {
            TypeInto(Edit(dialog), QString::fromLatin1(c.text));
            EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
            stillOpen = dialog.isVisible();
            left = Edit(dialog).text();
            if (stillOpen) {
                EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2")));
            }
        }));
        EXPECT_EQ(stillOpen, !c.taken);
        if (c.taken) {
            EXPECT_EQ(platform::beepCount() - beeps, c.value == 5000 ? 1u : 0u);
        } else {
            EXPECT_GT(platform::beepCount(), beeps);
            EXPECT_EQ(left, QString::fromLatin1(c.text)) << "the text stays to be corrected";
        }
        EXPECT_EQ(+Param(Set(), 1, 44)->value, c.value);
        EXPECT_EQ(doc->IsModified(), c.taken) << "a refused text comes before every taken one";
    }
}

TEST_F(ValueEntry, OnlyAnEditableValueCellOpensTheDialog) {
    MessageBoxRecorder boxes;
    EXPECT_FALSE(DoubleClick(1, 44, 3, [](CPrmFuncCodeSetValDlg& dialog) { dialog.reject(); })) << "column 3";
    Param(Set(), 1, 45)->notEditable = 1; // as a model may mark it
    EXPECT_FALSE(DoubleClick(1, 45, 4, [](CPrmFuncCodeSetValDlg& dialog) { dialog.reject(); }))
        << "not editable";
    EXPECT_TRUE(DoubleClick(1, 44, 4, [](CPrmFuncCodeSetValDlg& dialog) { dialog.reject(); }));
    EXPECT_EQ(page->GetCurrentEntry(), EntryNumber(Set(), 1, 44));
    EXPECT_FALSE(doc->IsModified());
}

} // namespace
