// The parameter document kind: ".FPD" files and sets read from drives, shown
// in the parameter editor view.
#pragma once

#include <memory>

class CUieDocTemplate;

std::unique_ptr<CUieDocTemplate> MakePrmDocTemplate();
