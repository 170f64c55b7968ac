// A parameter set record on the heap with its own option list, as the
// editor holds one, for the tests of the library's parameter-set calls.
#pragma once

#include "ParaSet.h"
#include "ParaSetHandles.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct TestParaSet {
    std::unique_ptr<SPrdPara_Data> record = std::make_unique<SPrdPara_Data>();
    std::vector<SPrdOptionRecord> options = std::vector<SPrdOptionRecord>(cindral::kOptionRecords);

    TestParaSet() {
        options[0].id = -1;
        record->optionListHandle = cindral::RegisterParaBlock(options.data(), cindral::kOptionListBytes);
    }
    ~TestParaSet() { cindral::ReleaseParaBlock(record->optionListHandle); }
    TestParaSet(const TestParaSet&) = delete;
    TestParaSet& operator=(const TestParaSet&) = delete;

    SPrdPara_Data* operator->() { return record.get(); }
    SPrdPara_Data* get() { return record.get(); }

    // Entry of P<group>.<number>; null when the set has none.
    SPrdPara_Entry* Param(int group, int number) {
        for (int i = 0; i < record->entriesInUse; ++i)
            if (record->entries[i].group == group && record->entries[i].number == number)
                return &record->entries[i];
        return nullptr;
    }
    int EntryNumber(int group, int number) {
        const SPrdPara_Entry* e = Param(group, number);
        return e ? static_cast<int>(e - record->entries) + 1 : 0;
    }

    // The whole record and list, to show that a failed call changed nothing
    // (but the result code, which reports the call).
    std::string Snapshot() const {
        std::string bytes(reinterpret_cast<const char*>(record.get()), sizeof(SPrdPara_Data));
        std::memset(bytes.data() + offsetof(SPrdPara_Data, resultCode), 0, sizeof(std::int32_t));
        bytes.append(reinterpret_cast<const char*>(options.data()), cindral::kOptionListBytes);
        return bytes;
    }
};

} // namespace testsupport
