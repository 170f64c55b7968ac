/*
 * Follows the drive's damping learning and switches it through a parameter write. Read loads the
 * step names from the model settings once, then fetches the status reply; TextsOf later combines
 * the two without touching the drive.
 */
#include "DampingMntData.h"

#include "ByteOrder.h"
#include "Cindral.h"
#include "ConfigFiles.h"

namespace {
const std::string kSection = "DampingMonitorItem";
constexpr int kIdleStepIndex = 5;
constexpr int kLearningGroup = 1;
constexpr int kLearningNumber = 77;

bool Stopped(const std::atomic<bool>* stop) {
    return stop && stop->load();
}
} // namespace

void CDampingMntData::LoadStepNames(Data& data) {
    if (data.namesLoaded)
        return;
    int count = ReadModelIniInt(kSection, "NumOfLearningStep", data.driveType, kDampingDefaultStepNames);
    if (count < 0)
        count = 0;
    // stepNames has ten places, so a configured 12 becomes 10; a negative count has already become
    // 0.
    if (count > kDampingMaxStepNames)
        count = kDampingMaxStepNames;
    data.stepCount = count;
    for (int d = 0; d < count; ++d) {
        std::string name;
        ReadModelIniString(name, kSection, "Step" + std::to_string(d), data.driveType);
        data.stepNames[static_cast<std::size_t>(d)] = name;
    }
    // Set even when no names were found. A later change of driveType loads nothing new until this
    // is cleared.
    data.namesLoaded = true;
}

short CDampingMntData::Read(int station, Data& inOut, const std::atomic<bool>* stop) {
    // Comes before the stop check and the open, so the names are there even when the drive cannot
    // be reached.
    LoadStepNames(inOut);
    if (Stopped(stop))
        return 1;
    int net = 0;
    if (openStation(station, &net) != 0)
        return 1;
    std::array<u8, kDampingReplyBytes> reply{};
    short result = Onc_DampingStatus_Rd(station, reply.data());
    Onc_Net_Close(net);
    if (result == 0)
        result = checkReply(reply.data());
    if (result != 0)
        return 1;
    inOut.reply = reply;
    return 0;
}

int CDampingMntData::StepIndex(u8 step) {
    // Steps 0 and 6 both give index 5, so both show "--" as the measured value. Step 255 gives
    // 254, which callers must check before indexing.
    return step != 0 ? step - 1 : kIdleStepIndex;
}

CDampingMntData::Texts CDampingMntData::TextsOf(const Data& data) {
    Texts texts;
    const int index = StepIndex(data.reply[3]);
    // Only ten names exist: a step beyond them has no name.
    if (index < kDampingMaxStepNames)
        texts.stepName = data.stepNames[static_cast<std::size_t>(index)];
    texts.stepValue = std::to_string(data.reply[4]);
    if (index == kIdleStepIndex)
        texts.measured = "--";
    else
        texts.measured = std::to_string(drivecall::GetU16LE(data.reply, 6));
    return texts;
}

short CDampingMntData::WriteLearning(int station, int value) {
    int net = 0;
    if (openStation(station, &net) != 0)
        return 1;
    const u8 dataType[1] = {};
    u8 reply[8] = {};
    const short result = writePara(station, kLearningGroup, kLearningNumber, 1, dataType, reply, &value);
    Onc_Net_Close(net);
    return result;
}
