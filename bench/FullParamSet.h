// A parameter document whose set holds 1500 entries, with its editor view,
// for the benchmarks of the chart page and of printing.
#pragma once

#include "LanguagePack.h"
#include "PrmChartEditPage.h"
#include "PrmDataSet.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"

#include <QTranslator>

#include <cstdio>
#include <memory>

namespace benchsupport {

inline constexpr int kEntries = 1500;

// A document whose set holds 1500 entries: the parameters of the first model
// repeated over the eight code groups.
struct FullSet {
    std::unique_ptr<QTranslator> pack = platform::loadLanguagePack("resENG.qm");
    std::unique_ptr<CPrmEditDoc> doc;
    std::unique_ptr<CPrmEditView> view;

    FullSet() {
        platform::setResourcePack(pack.get());
        doc = std::make_unique<CPrmEditDoc>();
        CPrmDataSet& set = *doc->GetDataSet();
        if (set.NewDefaultSet(0) != 0 || set.GetEntryCount() == 0)
            return;
        SPrdPara_Data& record = *set.Record();
        const int models = record.entriesInUse;
        for (int i = models; i < kEntries; ++i)
            record.entries[i] = record.entries[i % models];
        for (int i = 0; i < kEntries; ++i) {
            SPrdPara_Entry& e = record.entries[i];
            const int group = i * 8 / kEntries; // 0..7
            const int number = 1 + i % 50;
            std::snprintf(e.code, sizeof e.code, "%d%02d", group + 1, group % 2 ? number + 50 : number);
            e.group = 1 + group / 2;
            e.number = group % 2 ? number + 50 : number;
            e.index = 99 * (e.group - 1) + e.number;
            e.flags = 3;
            if (i % 7 == 0)
                e.value = e.maximum;
        }
        record.entriesInUse = kEntries;
        view = std::make_unique<CPrmEditView>(*doc);
        view->resize(1280, 800);
    }
    CPrmChartEditPage* Page() const { return view ? view->ChartPage() : nullptr; }
};

} // namespace benchsupport
