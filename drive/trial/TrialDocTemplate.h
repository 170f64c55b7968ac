// The trial-run document kind (".AFR"): one window at a time, opened by the
// main frame's trial-run command.
#pragma once

#include <memory>

class CUieDocTemplate;

std::unique_ptr<CUieDocTemplate> MakeTrialDocTemplate();
