// The program with the trace document kind, in a program folder whose main
// file, servo-type file and SPLOTER.SIT configure Torque on slot 1, Speed at
// half range on slot 2 and the bit "Ready" on slot 3, all on connection
// entry 1; the trace window opened by its command as a person opens it.
#pragma once

#include "CommandIds.h"
#include "EnglishPack.h"
#include "ProgramFixture.h"
#include "RtmDocTemplate.h"
#include "RtmView.h"
#include "SimulatedLine.h"
#include "TestEnvironment.h"
#include "TraceConfig.h"
#include "TraceConfigFile.h"
#include "TraceSession.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>

#include <string>

// The servo-type file of the trace tests: analog sources Speed
// (-3000..3000; its name may be another) and Torque (-300..300), and the bit
// "Ready" of word 2.
inline void WriteTraceTypeFile(testsupport::TempProgramFolder& folder,
                               const std::string& speedName = "Speed") {
    folder.WriteFile("T0.ini", "[Scope_Source_Type]\nAnalog_NumofData=2\n"
                               "Analog_SrcIndex1=7\nAnalog_Name1=" +
                                   speedName +
                                   "\nAnalog_UnitNo1=3\n"
                                   "Analog_MaxValue1=3000\nAnalog_MinValue1=-3000\n"
                                   "Analog_SrcIndex2=9\nAnalog_Name2=Torque\nAnalog_UnitNo2=5\n"
                                   "Analog_MaxValue2=300\nAnalog_MinValue2=-300\n"
                                   "Digital_NumofBlock=1\nDigital_Block0_NumofData=1\n"
                                   "Digital_Block0_Name1=Ready\nDigital_Block0_FileNo1=2\n"
                                   "Digital_Block0_BitPosi1=4\n");
}

// Torque on slot 1, Speed on slot 2, "Ready" on slot 3, all on entry 1.
inline STraceConfig TwoAnalogOneDigitalConfig() {
    STraceConfig config;
    config.AnalogCount = 2;
    config.DigitalCount = 1;
    config.ChannelKind = {kChannelAnalog, kChannelAnalog, kChannelDigital, 0, 0, 0, 0, 0};
    config.SourceIndex = {1, 0, 4, 0, 0, 0, 0, 0};
    config.DigitalBlock = {0, 0, 2, 0, 0, 0, 0, 0};
    config.ConnectionNo.fill(1);
    return config;
}

inline void WriteTraceConfig(testsupport::TempProgramFolder& folder, const STraceConfig& config) {
    const TraceConfigBytes bytes = EncodeTraceConfig(config);
    folder.WriteFile(kTraceConfigFileName, std::string(bytes.begin(), bytes.end()));
}

// The trace window `frame` shows; null when it shows none.
inline CRtmView* ShownTraceView(CMainFrame& frame) {
    return qobject_cast<CRtmView*>(frame.GetActiveView());
}

// The session of the trace document `view` shows.
inline STraceSession& SessionOf(const CRtmView& view) {
    return view.Document().Session();
}

class RtmWindowTest : public ProgramFixture {
protected:
    // What a test needs in place before the program starts (a line, a
    // connection table).
    virtual void BeforeStart() {}
    void SetUp() override {
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n"
                                          "[ServoType]\nNumOfServo=1\n[INIFILE]\nIniFile0_ENG=T0.ini\n"
                                          "[Oscilloscope]\nScopeEnableNum=1\n");
        WriteTraceTypeFile(folder);
        // Speed at half range on slot 2.
        STraceConfig config = TwoAnalogOneDigitalConfig();
        config.Position = {0, 500, 0, 0, 0, 0, 0, 0};
        config.TimeDivIndex = 4;
        WriteTraceConfig(folder, config);
        ASSERT_NO_FATAL_FAILURE(testsupport::UseBuiltInDriveLine());
        ASSERT_NO_FATAL_FAILURE(BeforeStart());
        ASSERT_NO_FATAL_FAILURE(StartProgram(MakeRtmDocTemplate()));
        frame->show();
    }
    void TearDown() override {
        testsupport::MessageBoxRecorder boxes;
        ProgramFixture::TearDown();
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_TRUE(opened.isNull()) << "the trace window outlived the program";
    }
    CRtmView* OpenTraceWindow() {
        EXPECT_TRUE(testsupport::RunCommand(*frame, cmd::RealTimeTrace));
        opened = ShownTraceView(*frame);
        return opened;
    }
    // The session of the window the last OpenTraceWindow brought.
    STraceSession& Session() const { return SessionOf(*opened); }
    static QString Label(CRtmView& view, const char* name) {
        auto* label = view.Form()->findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("<none>");
    }

    testsupport::EnglishPack pack;
    // The window the last OpenTraceWindow brought.
    QPointer<CRtmView> opened;
};
