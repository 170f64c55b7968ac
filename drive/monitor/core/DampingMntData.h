// The damping-learning page's holder: the drive's learning progress (step,
// step value, measured value) and the step names of the servo-type file,
// and the command that switches the learning on and off through P1.77.
// GUI-free.
#pragma once

#include "Drivecall.h"
#include "GetInverterData.h"

#include <array>
#include <atomic>
#include <string>

inline constexpr int kDampingReplyBytes = 18;
inline constexpr int kDampingMaxStepNames = 10;
inline constexpr int kDampingDefaultStepNames = 7;

class CDampingMntData : public CGetInverterData {
public:
    struct Data {
        bool namesLoaded = false;
        int stepCount = 0; // "NumOfLearningStep", held to 0..10
        std::array<std::string, kDampingMaxStepNames> stepNames{};
        std::array<u8, kDampingReplyBytes> reply{};
        int driveType = 0;
    };

    // What the page shows for a status reply.
    struct Texts {
        std::string stepName;
        std::string stepValue;
        std::string measured;
    };

    // Loads the step names once, for the data's drive type, then reads the
    // damping status: 0, or 1 when the station does not open, the read
    // fails or the drive refuses it (the reply is then left as it was).
    static short Read(int station, Data& inOut, const std::atomic<bool>* stop);

    // [DampingMonitorItem] of the drive type; does nothing once loaded.
    static void LoadStepNames(Data& data);

    // Step s of reply byte 3 names step index s - 1, step 0 names index 5;
    // index 5 is the idle state, which has no measured value.
    static int StepIndex(u8 step);
    static Texts TextsOf(const Data& data);

    // P1.77 := value with its own open and close: 0, 1 when the station does
    // not open (nothing is sent), else the write's result (a refusal is its
    // reason).
    static short WriteLearning(int station, int value);

    Data m_data;
};
