// The drive commands: one function per command, each a mailbox exchange with
// one drive over the serial link (docs/link-protocol.md). Every function runs
// on the caller's thread, may be called from several threads at once, and
// returns within its time-out. Results are 16-bit: 0 when the exchange took
// place, else one of the DrivecallResult values.
#pragma once

#include <cstdint>

using u8 = std::uint8_t;
using u16 = std::uint16_t;

enum DrivecallResult : short {
    kDcOk = 0,
    kDcCorrupted = -1, // corrupted reply, also after one repetition
    kDcNoReply = 2,    // no reply within the response time-out
    kDcRefused = 3,    // the drive refused a trace command / a scratch read
    kDcException = 4,  // Modbus exception reply
    kDcPortGone = 5,   // the port cannot be opened or has gone
    kDcNoCapture = 6,  // no capture to read
    kDcInvalid = 7,    // invalid request
    kDcShortReply = 9, // the reply is shorter than the protocol's reply to the command
};

// Closes what openStation opened. Handles cost nothing; an unknown one is ignored.
short Onc_Net_Close(int handle);

[[nodiscard]] short Onc_Trial_Run(int station, u16 code, int value, u8* reply /*4*/);
[[nodiscard]] short Onc_Servo_Acs(int station, u8 access, u8 area, u8 subArea, u8 index, u8 item,
                                  u8 dataLength, const u8* data, u8 replyLength, u8* reply);
[[nodiscard]] short Onc_Current_Alarm_Rd(int station, u16* scratch, u8* reply /*8*/);
[[nodiscard]] short Onc_Alarm_History_Rd(int station, u8 firstRecord, u8 count, u16* scratch,
                                         u8* records /*count*32*/);
[[nodiscard]] short Onc_All_Mon_Rd(int station, u16* scratch, u8* reply /*131*/);
[[nodiscard]] short Onc_Positioning_Status_Rd(int station, u16* scratch, u8* reply /*49*/);
[[nodiscard]] short Onc_Monitor_Data_Rd(int station, const u8* items /*4*/, u16* scratch, u8* reply /*20*/);
[[nodiscard]] short Onc_CommandSeqMode_Rd(int station, u8* reply /*8*/);
[[nodiscard]] short Onc_DampingStatus_Rd(int station, u8* reply /*18*/);
[[nodiscard]] short Onc_Ecat_Mon_Rd(int station, u8 code, const u8* request, u8 requestLength,
                                    u8* reply /*84*/);
[[nodiscard]] short Onc_Protocol_Change(int station);

[[nodiscard]] short Onc_Ploter_Type_Wt(int station, u8 mode, u8* reply /*256*/);
[[nodiscard]] short Onc_Ploter_Start(int station, u8* reply /*256*/);
[[nodiscard]] short Onc_Ploter_Stop(int station, u8* reply /*256*/);
[[nodiscard]] short Onc_Ploter_Para_Wt(int station, const u8* record, u8 length, u8* reply /*2*/);
[[nodiscard]] short Onc_RealPlotDat_Rd(int station, u8* buffer /*1000*/, int reserved);
[[nodiscard]] short Onc_HisPlotDat_Rd(int station, u8 count, u16 firstSample, u8* buffer, int reserved,
                                      u16* returned);
