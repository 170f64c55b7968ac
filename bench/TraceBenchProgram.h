// The program as the trace benchmarks start it: a folder of its own with the
// shipped files, the models and the language pack, one simulated drive as
// connection entry 1 on a pseudo-terminal paced at 115200 baud, the
// connection check off, the trace buffers at the run's size, and every
// message box answered and counted.
#pragma once

#include "CommSetting.h"
#include "ConfigFiles.h"
#include "ConnectedSetData.h"
#include "DriveSimulator.h"
#include "DriveStates.h"
#include "LanguagePack.h"
#include "Link.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "ProgramFolder.h"
#include "ProgramInFolder.h"
#include "RtmDocTemplate.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTranslator>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace benchtrace {

inline constexpr int kStation = 1;
inline constexpr int kBaud = 115200;

class TraceBenchProgram {
public:
    QTemporaryDir folder;
    int boxes = 0;
    bool ready = false;

    // `prepare` writes what the run needs into the program's folder before
    // the program starts; false stops the run.
    TraceBenchProgram(int areaBytes, const std::function<bool(const QDir&)>& prepare) {
        platform::setResourcePack(m_pack.get());
        platform::setProgramFolder(folder.path().toStdString() + "/");
        m_previousAnswerer =
            platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
                ++boxes;
                std::fprintf(stderr, "box: %s\n", request.text.toStdString().c_str());
                return (request.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
            });
        if (!m_pack || !benchprogram::CopyShippedFiles(QStringLiteral(QUILLMARK_BENCH_DATA), folder.path()) ||
            !WriteMainIniInt("FileSerive", "InitialDialog", 0) ||
            !WriteMainIniInt("Connect", "ConnectionCheck", 0) ||
            !WriteMainIniInt("Oscilloscope", "Scope_Max_ByteSize", areaBytes) ||
            !prepare(QDir(folder.path())))
            return;
        sim::SimulatorOptions options;
        options.stations = {{kStation, "QS700"}};
        options.modelFolder = QUILLMARK_BENCH_DATA "models/";
        options.baud = kBaud;
        m_simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        if (!m_simulator->Start(&error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return;
        }
        SCommSetting setting; // 115200 baud
        setting.port = m_simulator->PortPath();
        if (cindral::kBaudRates[setting.baudRateIndex] != kBaud || setCommSetting(&setting) != 0)
            return;
        ready = WriteTable();
        CConnectedSetData().setnState();
    }
    ~TraceBenchProgram() {
        End();
        drivecall::ClosePort();
        m_simulator.reset();
        cindral::DriveStates::Clear();
        benchprogram::RestoreProcess(m_previousAnswerer);
    }
    TraceBenchProgram(const TraceBenchProgram&) = delete;
    TraceBenchProgram& operator=(const TraceBenchProgram&) = delete;

    // The main window with the trace kind registered; null when the program
    // did not start.
    CMainFrame* Start() { return m_run.Start(MakeRtmDocTemplate()); }
    void End() { m_run.End(); }

private:
    static bool WriteTable() {
        CConnectedSetData table;
        if (table.readData() != 0)
            return false;
        for (int entry = 1; entry <= 32; ++entry) {
            stConnectedSet record{};
            record.inUse = entry == 1 ? 1 : 0;
            record.station = entry == 1 ? kStation : -1;
            std::snprintf(record.name, sizeof record.name, "%s", "Axis");
            if (table.setConntectionInf(entry, &record, entry == 1 ? 0 : 1) != 0)
                return false;
        }
        table.setConnectionNo(1);
        return table.writeData() == 0;
    }

    std::unique_ptr<QTranslator> m_pack = platform::loadLanguagePack("resENG.qm");
    std::unique_ptr<sim::DriveSimulator> m_simulator;
    platform::MessageBoxAnswerer m_previousAnswerer;
    benchprogram::StartedProgram m_run;
};

} // namespace benchtrace
