// The ".SSC" kind: drive scripts, one document at a time; another script file
// opened loads into it.
#pragma once

#include "DocTemplate.h"

#include <memory>

CUieDocKind ScriptDocKind();
std::unique_ptr<CUieDocTemplate> MakeScriptDocTemplate();
