// The ".SOD" kind: the trace window, one at a time, opened by the real-time
// trace command and File New.
#pragma once

#include "DocTemplate.h"

#include <memory>

CUieDocKind RtmDocKind();
// Also installs the trace windows' caption in the child frames.
std::unique_ptr<CUieDocTemplate> MakeRtmDocTemplate();
