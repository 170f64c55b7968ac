// The multi-drive monitor's document kind (".MUL"): one window at a time,
// opened by the main frame's multi-monitor command.
#pragma once

#include <memory>

class CUieDocTemplate;

std::unique_ptr<CUieDocTemplate> MakeMultiMonitorDocTemplate();
