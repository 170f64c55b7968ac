// The main window's commands that make a new document from a source the user
// chooses: a parameter set (18776) and a position table (18782, offered once
// a position-table document kind is registered).
#pragma once

class CMainFrame;

void InstallNewSetCommands(CMainFrame& frame);
