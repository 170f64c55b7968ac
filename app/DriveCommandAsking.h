// A short drive command whose requests are broken by questions to the user
// (a drive's password, whether to switch a mode on). The requests run on a
// worker, as RunDriveCommand runs them; a question the call puts through
// `ask` runs on the GUI thread with the wait cursor gone and the user's input
// back, and the worker goes on with its answer. Each stretch of requests
// between two questions is thus one wait, and no question is put to a user
// whose input is refused.
#pragma once

#include <functional>

// Called on the worker: runs `question` on the GUI thread and returns once it
// has run.
using DriveCommandAsk = std::function<void(const std::function<void()>& question)>;

// Runs `call` on a worker and returns its result. An exception the call or a
// question throws is thrown again here, once the call has ended.
short RunDriveCommandAsking(const std::function<short(const DriveCommandAsk& ask)>& call);
