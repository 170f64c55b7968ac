// The library as built: exactly its 40 functions exported, nothing of the
// widget layers linked.
#include "Wavetap.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// Checks the built shared library from outside, through its dynamic symbols and its dependencies.
// The set below is the one reference for both directions of the export check: each name must
// resolve in the loaded library, and the symbols nm lists must equal the set, so a missing export
// and an extra one both fail. The second test searches the output of readelf and ldd for libraries
// that must or must not appear. CommandOutput runs these tools, which therefore have to be
// installed where the tests run.
const std::set<std::string> kExports = {"TrgInit",
                                        "TrgNetOpen",
                                        "TrgNetClose",
                                        "TrgComPortLock",
                                        "TrgComPortUnLock",
                                        "TrgTraceLock",
                                        "TrgTraceUnlock",
                                        "readSysCondition",
                                        "getStatus",
                                        "getTrgStatus",
                                        "getErrStatus",
                                        "setDigitalFlg",
                                        "GetTraceDataArea",
                                        "GetHstTraceDataArea",
                                        "DeleteIDTraceArea",
                                        "GetBnkStsArea",
                                        "DeleteBnkStsArea",
                                        "getBankBuff",
                                        "TrgDigitalMemSeparation",
                                        "CreTrsMem",
                                        "WriteLtrsTriggInf",
                                        "PutTrsData",
                                        "WriteTraceParameter",
                                        "TrgTraceCtrl",
                                        "TraceStop",
                                        "MultiInvTraceCommand",
                                        "WriteSourceInf",
                                        "setTraceStopFlg",
                                        "setMonitorKind",
                                        "SetMonitor",
                                        "TrgRealTimeTrace",
                                        "RealDataToMem",
                                        "ResetOffRingBuffSts",
                                        "TrgHistoricalTrace",
                                        "getWaveInfForPrint",
                                        "setWaveInfForPrintFileName",
                                        "setWaveInfForPrintTimeStamp",
                                        "setWaveInfForPrintMcnType",
                                        "setWaveInfForPrintGraph",
                                        "setWaveInfForPrintTrgInf"};

// Runs the command through the shell and returns its standard output. Failures are recorded
// without ending the caller, which then gets an empty or partial text.
std::string CommandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            output.append(chunk, n);
        // The exit status matters because the checks for absent libraries would also pass on the
        // empty output of a tool that failed.
        EXPECT_EQ(pclose(pipe), 0) << command;
    } else {
        ADD_FAILURE() << "cannot run " << command;
    }
    return output;
}

TEST(WavetapLibrary, ExportsExactlyItsFortyFunctions) {
    // A set drops duplicates, so a name entered twice above shows here as a count below 40.
    ASSERT_EQ(kExports.size(), 40u);
    // RTLD_NOLOAD loads nothing: it returns a handle only if the library is already in the
    // process, and null otherwise. The handle still counts as a reference, which dlclose gives
    // back.
    void* library = dlopen(QUILLMARK_WAVETAP_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the test links the library; it must already be loaded";
    for (const std::string& name : kExports)
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
    dlclose(library);

    // Every defined dynamic symbol, by name (nm prints "<value> <type> <name>").
    std::istringstream lines(CommandOutput(std::string("nm -D --defined-only ") + QUILLMARK_WAVETAP_LIBRARY));
    std::set<std::string> defined;
    // A versioned symbol such as "name@@V1" is cut to "name"; without an '@', find returns npos
    // and substr keeps the whole name.
    for (std::string value, type, name; lines >> value >> type >> name;)
        defined.insert(name.substr(0, name.find('@')));
    EXPECT_EQ(defined, kExports);
}

TEST(WavetapLibrary, LinksNoWidgetLayer) {
    const std::string needed = CommandOutput(std::string("readelf -d ") + QUILLMARK_WAVETAP_LIBRARY);
    EXPECT_NE(needed.find("libcindral.so"), std::string::npos) << needed;
    EXPECT_NE(needed.find("libdrivecall.so"), std::string::npos) << needed;
    // readelf lists only direct dependencies; ldd follows them further, so a widget library pulled
    // in by another library is found too.
    const std::string loaded = CommandOutput(std::string("ldd ") + QUILLMARK_WAVETAP_LIBRARY);
    EXPECT_EQ(loaded.find("Qt6Widgets"), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find("Qt6Gui"), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find("not found"), std::string::npos) << loaded;
}

} // namespace
