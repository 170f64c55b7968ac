// The drive step both capture roads share: the program folder the trace
// library writes into, the check of the slots' drives, opening the drives
// (every slot's drive for a real-time capture, slot 1's station for a
// triggered one), the command block's requests, stopping and closing, and
// the print description of a capture. Every drive request runs through
// RunDriveCommand; GUI thread only.
#pragma once

#include "TraceSession.h"
#include "Wavetap.h"

#include <array>
#include <cstdint>

class CRtmCaptureHost;

class CCaptureDriveStep {
public:
    // The library's kinds of capture, for the command block and the print
    // description.
    static constexpr int kTriggeredKind = 0;
    static constexpr int kRealTimeKind = 1;

    explicit CCaptureDriveStep(CRtmCaptureHost& host);
    // Closes drives left open without a worker: closing joins the
    // acquisition thread, which writes the command block.
    ~CCaptureDriveStep();
    CCaptureDriveStep(const CCaptureDriveStep&) = delete;
    CCaptureDriveStep& operator=(const CCaptureDriveStep&) = delete;

    // The program folder into the command block's folder; `messageId` is
    // shown when there is none.
    bool ReadFolder(unsigned messageId);
    // The drive check of every configured slot, or of slot 1 only, with its
    // messages; false after 14196 for the entry that failed.
    bool Check(bool allSlots);
    // Every slot's drive, for a real-time capture; the library's messages
    // are shown.
    bool OpenLine();
    // Slot 1's `station` for `slotCount` slots, for a triggered capture, under
    // the port and trace locks; the library's text on a failure.
    bool OpenStation(int station, int slotCount);
    // The command block's request `type` to every distinct drive (1 write
    // the parameters, 3 start, 0 and 4 stop); false when one failed.
    bool CommandAll(int type);
    // The triggered station's stop request; the library's code, 0 when done.
    int StopStation();
    void Close();

    bool IsOpen() const { return m_open; }
    int Net() const { return m_net; }
    int Station() const { return m_station; }
    const char* Folder() const { return m_folder.data(); }
    // Written by the acquisition thread while the drives are open.
    STrgCommand& Block() { return m_command; }
    // The block's capture description of `kind` from the live record.
    void DescribeCapture(int kind);

    // The capture's time span, for its print description.
    void SetSpanMs(int spanMs) { m_spanMs = spanMs; }
    int SpanMs() const { return m_spanMs; }
    // The source description to the library, the trigger level into the
    // parameter record.
    void PrepareSourceInfo();
    // The library's print description of capture `kind`: time stamp, span,
    // sampling and filters, and the trigger.
    void PublishPrintDescription(int kind);
    // Each slot's trigger for printing; the live record's level texts.
    void PublishTriggerInfo();

private:
    CRtmCaptureHost& m_host;
    STraceSession& m_session;
    // Written by the acquisition thread until the drives are closed: read
    // only through wavetap::LoadDriveCount and the like.
    STrgCommand m_command{};
    std::array<char, 260> m_folder{};
    bool m_open = false;
    int m_port = 0;
    int m_station = 0;
    int m_net = 0;
    int m_spanMs = 0;
};
