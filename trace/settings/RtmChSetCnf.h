// The channel summary page of the trace settings: for each of the eight
// slots of the working copy, its connection, kind, source, trigger condition
// and line sample. It edits nothing and is filled afresh each time it is
// shown, so it follows what the source and trigger pages just chose.
#pragma once

#include "SheetPage.h"

#include <array>
#include <memory>

namespace Ui {
class D10394;
}

class CColorStatic;
class CTraceSettingsHost;
class QLabel;

class CRtmChSetCnf : public CUieSheetPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 10394;

    explicit CRtmChSetCnf(CTraceSettingsHost& host, QWidget* parent = nullptr);
    ~CRtmChSetCnf() override;

    void OnInitPage() override;
    void OnSetActive() override;

private:
    struct SRow {
        QLabel* connection = nullptr;
        QLabel* kind = nullptr;
        QLabel* source = nullptr;
        QLabel* condition = nullptr;
    };
    void Refresh();

    std::unique_ptr<Ui::D10394> m_ui;
    CTraceSettingsHost& m_host;
    std::array<SRow, 8> m_rows{};
    // Slot i's sample is control 2671 + i.
    std::array<CColorStatic*, 8> m_samples{};
};
