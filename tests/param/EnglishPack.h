// The parameter tests' name for the shared English pack of one test.
#pragma once

#include "../support/EnglishPack.h"

namespace prmtest {
using testsupport::EnglishPack;
} // namespace prmtest
