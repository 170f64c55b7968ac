// The drive monitor in the program against simulated drives on a
// pseudo-terminal: entry 3 station 1 "Axis X", entry 7 station 2 "Axis Y"
// (silent), entry 9 station 7 "Axis Z". The window opens by the main frame's
// drive-monitor command; its six pages are test pages that read one
// parameter each (page k reads P1.(k+1)) through the page base.
#pragma once

#include "Cindral.h"
#include "CommandIds.h"
#include "ConnectedSetData.h"
#include "ConnectionsFixture.h"
#include "DMInterfacePropertyPage.h"
#include "DocTemplate.h"
#include "DriveMonitorPropSheet.h"
#include "GetInverterData.h"
#include "LanguagePack.h"
#include "Link.h"
#include "MainFrame.h"
#include "Mnt2DocTemplate.h"
#include "Monitor2View.h"
#include "PollCycle.h"
#include "ProgramFixture.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace monitortest {

using testsupport::MessageBoxRecorder;
using testsupport::RunCommand;

// Reads in flight at once, over every test page; the highest seen.
inline std::atomic<int> g_readsInFlight{0};
inline std::atomic<int> g_mostReadsInFlight{0};

class CTestMonitorData : public CGetInverterData {
public:
    struct Data {
        int value = -1;
        int reads = 0;
    };
    // One open, one parameter read checked by its status word, one close of
    // the handle opened.
    static short Read(int station, int number, Data& inOut, const std::atomic<bool>*) {
        const int inFlight = ++g_readsInFlight;
        int seen = g_mostReadsInFlight.load();
        while (inFlight > seen && !g_mostReadsInFlight.compare_exchange_weak(seen, inFlight)) {
        }
        short result = 0;
        int handle = 0;
        if (openStation(station, &handle) != 0) {
            result = -14;
        } else {
            unsigned char reply[8] = {};
            int value = 0;
            result = readPara(station, 1, number, 1, nullptr, reply, &value);
            if (result == 0)
                result = checkReply(reply);
            if (result == 0) {
                inOut.value = value;
                ++inOut.reads;
            }
            Onc_Net_Close(handle);
        }
        --g_readsInFlight;
        return result;
    }
};

class CTestMonitorPage : public CDMInterfacePropertyPage {
public:
    CTestMonitorPage(CMonitorPageHost* owner, int index)
        : CDMInterfacePropertyPage(owner, 9000 + index), m_number(index + 1) {
        setWindowTitle(QStringLiteral("Page %1").arg(index));
        resize(560 + 10 * index, 300);
        m_button = new QPushButton(QStringLiteral("Run"), this);
        m_button->setObjectName(QStringLiteral("run"));
        m_button->move(10, 10);
    }

    void SetDriveType(int driveType) override { driveTypes.push_back(driveType); }
    bool OnKillActive() override {
        const bool result = CDMInterfacePropertyPage::OnKillActive();
        statusAfterKill = dynamic_cast<CDriveMonitorPropSheet&>(*Owner()).IsStatusEnabled();
        return result;
    }

    // A page command that holds the bus for `ms` on the command's worker,
    // while the window's event loop turns.
    short RunCommandFor(int ms) {
        return RunPageCommand(
            [this, ms] {
                pausedDuringCommand = Holder().IsPaused();
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                return short(0);
            },
            m_button);
    }

    CTestMonitorData holder;
    CTestMonitorData::Data shown;
    int shows = 0;
    int preparedBeforeDriveType = 0;
    std::vector<int> driveTypes;
    int statusAfterKill = -1;
    bool pausedDuringCommand = false;
    QPushButton* m_button;

protected:
    PageRead MakeRead() override {
        if (driveTypes.empty())
            ++preparedBeforeDriveType;
        const int number = m_number;
        return ReadOverCopy(
            shown,
            [number](int station, CTestMonitorData::Data& data, const std::atomic<bool>* stop) {
                return CTestMonitorData::Read(station, number, data, stop);
            },
            [this](short result, const CTestMonitorData::Data& data) {
                ++shows;
                if (result == 0)
                    shown = data;
            });
    }
    CGetInverterData& Holder() override { return holder; }

private:
    int m_number;
};

inline MonitorPageList MakeTestPages(CMonitorPageHost* owner) {
    MonitorPageList pages{};
    for (int k = 0; k < 6; ++k)
        pages[static_cast<std::size_t>(k)] = new CTestMonitorPage(owner, k);
    return pages;
}

struct MonitorSheetTest : ProgramFixture {
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Begin(3)); }
    // The connection check is off unless `settings` switch it on: its
    // requests would mix with the window's in the request log.
    void Begin(int current, const std::string& settings = "[Connect]\nConnectionCheck=0\n",
               MonitorPageFactory makePages = MakeTestPages) {
        g_readsInFlight = 0;
        g_mostReadsInFlight = 0;
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n" + settings);
        ASSERT_NO_FATAL_FAILURE(StartThreeAxes(simulator, current));
        ASSERT_NO_FATAL_FAILURE(StartProgram(MakeMnt2DocTemplate(std::move(makePages))));
    }

    // Opens the window with the drive-monitor command.
    CDriveMonitorPropSheet* OpenWindow() {
        EXPECT_TRUE(RunCommand(*frame, cmd::DriveMonitor));
        auto* view = qobject_cast<CMonitor2View*>(frame->GetActiveView());
        EXPECT_NE(view, nullptr);
        return view ? view->Sheet() : nullptr;
    }
    // Opens it and waits for the first poll of the active page.
    CDriveMonitorPropSheet* Open() {
        CDriveMonitorPropSheet* sheet = OpenWindow();
        if (sheet) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return Page(sheet, 0)->shows >= 1; }, testsupport::kHungTestMs));
        }
        return sheet;
    }
    static CTestMonitorPage* Page(CDriveMonitorPropSheet* sheet, int index) {
        return static_cast<CTestMonitorPage*>(sheet->Page(index));
    }
    static void ClickTab(CDriveMonitorPropSheet* sheet, int index) {
        QTabBar* bar = sheet->Tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }
    // The reads of test page `page` (P1.(page+1), registers 0x4002 + 2 × page)
    // sent to `station` from `from` on; -1: those of any test page.
    std::vector<sim::LoggedRequest> PageReads(std::uint64_t from, int page = -1, int station = 1) const {
        std::vector<sim::LoggedRequest> reads;
        for (const sim::LoggedRequest& request : simulator->RequestLogSince(from)) {
            const int shownBy = (request.startRegister - 0x4002) / 2;
            if (request.station == station && request.function == 0x03 && request.startRegister >= 0x4002 &&
                shownBy < 6 && (page < 0 || shownBy == page))
                reads.push_back(request);
        }
        return reads;
    }
};

} // namespace monitortest
