// The real-time road: every slot's drive is opened and started, the trace
// library fills the ring area while the poll draws what arrived, and the
// user's stop keeps exactly the samples that were drawn.
#pragma once

#include "CaptureRoad.h"

#include <array>
#include <cstdint>

class CRealTimeCapture : public CCaptureRoad {
    Q_OBJECT
public:
    CRealTimeCapture(CRtmCaptureHost& host, const SRtmCaptureControls& controls, CCaptureDriveStep& drive,
                     QObject* parent);

    int Start(bool paramsOnly) override;
    int Stop() override;

protected:
    void OnPoll() override;

private:
    // The start's steps, each false once it has refused or failed (and said
    // why).
    bool CheckSlots();
    bool OpenDrives();
    bool WriteParameters();
    bool StartDrives();
    bool StartAcquisition();
    void ShowRunning();
    // The digital slots' bits of the area's words into their own arrays;
    // false when the library could not.
    bool SplitDigitalWords();
    // The poll's steps: the end the library reported, the digital split,
    // and the new samples onto the plot.
    void EndReportedCapture(std::uint16_t status);
    void EndOnSplitFailure();
    void DrawNewSamples(int count, bool shifted);

    // Written by the acquisition thread until the drives are closed.
    std::array<std::uint8_t, 12> m_block{};
    std::array<int, 4> m_array{};
    int m_int = 0;
    // The first poll after the start binds the plot.
    bool m_priming = false;
};
