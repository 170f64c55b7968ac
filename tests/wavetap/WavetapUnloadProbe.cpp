// A small program for the end-of-life tests: it links the link libraries as
// the program does, loads libwavetap with dlopen, starts a real-time capture
// against a simulator of its own and, with the capture running, either
// unloads the library ("unload") or ends the process ("exit"). It prints each
// step; any failure exits nonzero, and a sanitizer report fails the test.
#include "../support/WaitBound.h"
#include "CommSetting.h"
#include "DriveSimulator.h"
#include "Drivecall.h"
#include "Link.h"
#include "Wavetap.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

[[noreturn]] void Fail(const char* what) {
    std::printf("failed: %s\n", what);
    std::fflush(stdout);
    std::_Exit(1);
}

template <typename F> F Resolve(void* library, const char* name) {
    void* symbol = dlsym(library, name);
    if (!symbol)
        Fail(name);
    return reinterpret_cast<F>(symbol);
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "unload" && mode != "exit")
        Fail("mode: unload or exit");

    sim::SimulatorOptions options;
    options.stations = {sim::StationSpec{1, ""}};
    // Static, so that at exit it goes after the library loaded below, whose
    // thread may be waiting for its reply.
    static sim::DriveSimulator simulator(options);
    std::string error;
    if (!simulator.Start(&error))
        Fail(error.c_str());
    cindral::EnsureLinkConfigured();
    drivecall::LinkSettings settings;
    settings.device = simulator.PortPath();
    settings.timeoutMs = 3000;
    drivecall::SetLinkSettings(settings);

    void* library = dlopen(QUILLMARK_WAVETAP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        Fail(dlerror());
    const auto netOpen = Resolve<decltype(&TrgNetOpen)>(library, "TrgNetOpen");
    const auto realTime = Resolve<decltype(&TrgRealTimeTrace)>(library, "TrgRealTimeTrace");
    const auto status = Resolve<decltype(&getStatus)>(library, "getStatus");

    std::uint8_t reply[256] = {};
    STraceParam record{};
    record.bytes[1] = 0xE3; // 1 ms sampling, four analog channels
    if (Onc_Ploter_Stop(1, reply) != kDcOk || Onc_Ploter_Para_Wt(1, record.bytes, 27, reply) != kDcOk ||
        Onc_Ploter_Type_Wt(1, 1, reply) != kDcOk || Onc_Ploter_Start(1, reply) != kDcOk)
        Fail("drive set-up");
    int net = 0;
    if (netOpen(1, &net) != 0)
        Fail("TrgNetOpen");
    // The records live in static storage, as the program's do.
    static STraceArea area{};
    static STrgCommand command{};
    std::memcpy(area.Name, "R1", 3);
    command.Drive[0] = 1;
    command.AnalogCount = 1;
    command.BufferBytes = 8000;
    command.Kind = 1;
    if (realTime(&command, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 0, 1000) != 1)
        Fail("TrgRealTimeTrace");
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHungTest;
    while (wavetap::LoadCount(area) < 100) {
        if (std::chrono::steady_clock::now() > deadline || status() != 0)
            Fail("no samples");
        std::this_thread::sleep_for(2ms);
    }
    std::printf("capture running\n");
    std::fflush(stdout);

    if (mode == "exit") {
        std::printf("exiting\n");
        std::fflush(stdout);
        std::exit(0); // the library, the link and the simulator go at exit
    }
    if (dlclose(library) != 0)
        Fail(dlerror());
    // The library's thread has gone, and left the port to the program.
    if (Onc_Ploter_Stop(1, reply) != kDcOk)
        Fail("the link after unload");
    std::printf("link free after unload\n");
    return 0;
}
