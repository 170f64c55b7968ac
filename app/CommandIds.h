// Numeric command ids. They are resource ids too: the menu text of command N
// is pack string "M<N>", its status-bar prompt and tool tip string N
// ("prompt\ntip").
#pragma once

namespace cmd {
// File
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FilePageSetup = 57605;
constexpr int FilePrintSetup = 57606;
constexpr int FilePrint = 57607;
constexpr int FilePrintDirect = 57608;
constexpr int FilePrintPreview = 57609;
constexpr int FileMru1 = 57616; // .. FileMru1 + 5
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;
// Window
constexpr int WindowNew = 57648;
constexpr int WindowArrange = 57649;
constexpr int WindowCascade = 57650;
constexpr int WindowTileHorz = 57651;
// View
constexpr int ViewToolbar = 59392;
constexpr int ViewStatusBar = 59393;
constexpr int ParamInfoWindow = 18869;
// Communication
constexpr int CommSettings = 18772;     // the communication settings dialog
constexpr int CommSettingsFrame = 2024; // the same, posted by the parameter editor
constexpr int ConnectionTable = 32923;
constexpr int ConnectionCheck = 18877; // periodic connection check on/off
constexpr int ResetConnectionStates = 32933;
constexpr int ProtocolChange = 32966;
constexpr int SoftwareReset = 33045;
// Documents from drives
constexpr int NewParamSetFromSource = 18776;
constexpr int NewPositionTableFromSource = 18782;
constexpr int DriveMonitor = 12291;
constexpr int RealTimeTrace = 18815;
constexpr int TrialRun = 10852;
constexpr int MultiMonitor = 32928;
constexpr int ScriptEditor = 33017;
} // namespace cmd

// The document kinds, by their template resource ids.
namespace doc {
constexpr int ParamSet = 10130;
constexpr int PositionTable = 10139;
constexpr int Trace = 10135;
constexpr int Monitor = 10136;
constexpr int Trial = 10137;
constexpr int MultiMonitor = 10138;
constexpr int Script = 10142;
} // namespace doc
