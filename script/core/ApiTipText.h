// The tip shown over an API of the script page's tree: the description, then
// parameters, result and example, each set apart by an empty line.
#pragma once

#include "ScriptApiList.h"

#include <QString>

QString ApiTipText(const SScriptApiEntry& entry, bool chinese);
