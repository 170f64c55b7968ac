// Which drives take scripts: the kind and model-code rule, case by case.
#include "ScriptDriveRule.h"
#include "ScriptTransfer.h"
#include "ScriptVarOps.h"

#include <gtest/gtest.h>

namespace {

struct RuleCase {
    int kind;
    int modelCode;
    bool accepted;
};

TEST(ScriptDriveRule, KindAndModelCode) {
    const RuleCase cases[] = {// The examples: 1075 ends in 75 and is refused by both kinds; 1000,
                              // 850 (50 or more) accepted for kind 0, 840 refused.
                              {0, 1075, false},
                              {1, 1075, false},
                              {0, 1000, true},
                              {0, 850, true},
                              {0, 840, false},
                              // Kind 0 around the edges of its rule.
                              {0, 1001, true},
                              {0, 1070, false},
                              {0, 1079, false},
                              {0, 1080, true},
                              {0, 1069, true},
                              {0, 999, true},
                              {0, 950, true},
                              {0, 949, false},
                              {0, 0, false},
                              {0, 75, true},
                              // Kind 1: up to 1000 whatever its digits, above only outside 70..79.
                              {1, 1000, true},
                              {1, 49, true},
                              {1, 970, true},
                              {1, 4970, false},
                              {1, 1070, false},
                              {1, 1079, false},
                              {1, 1080, true},
                              {1, 1001, true},
                              {1, 0, true},
                              // Any other kind is refused.
                              {2, 1000, false},
                              {-1, 49, false}};
    for (const RuleCase& c : cases)
        EXPECT_EQ(scriptdrive::IsScriptDriveAccepted(c.kind, c.modelCode), c.accepted)
            << "kind " << c.kind << " code " << c.modelCode;
}

} // namespace
