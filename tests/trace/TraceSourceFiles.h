// A program folder with a main file and servo-type files written by the test:
// two servo types whose English files are T0.ini and T1.ini, and whatever
// [Oscilloscope] keys and [Scope_Source_Type] bodies the test gives.
#pragma once

#include "TestFolder.h"

#include <string>

class TraceSourceFiles {
public:
    explicit TraceSourceFiles(const std::string& oscilloscopeKeys) {
        m_folder.WriteFile("BrenloSRV.ini", "[ServoType]\nNumOfServo=2\n"
                                            "[INIFILE]\nIniFile0_ENG=T0.ini\nIniFile1_ENG=T1.ini\n"
                                            "[Oscilloscope]\n" +
                                                oscilloscopeKeys);
    }
    // Writes type t's file; without a call the type has no file.
    void Type(int type, const std::string& sourceKeys) const {
        m_folder.WriteFile("T" + std::to_string(type) + ".ini", "[Scope_Source_Type]\n" + sourceKeys);
    }
    const testsupport::TempProgramFolder& Folder() const { return m_folder; }

private:
    testsupport::TempProgramFolder m_folder{false};
};
