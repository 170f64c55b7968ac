// The other settings page of the trace settings: the sampling period, how a
// triggered capture splits into samples before and after the trigger, the
// grid line styles, and whether a save offers the shown window only.
//
// The page shows the pre-trigger count P; the records keep the post-trigger
// count T, tied by P = M - T - 1 with M the view's triggered sample count
// minus 1, so P runs 0..M-1.
#pragma once

#include "SheetPage.h"

#include <memory>

namespace Ui {
class D10395;
}

class CTraceSettingsHost;

class CRtmOthers : public CUieSheetPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 10395;

    explicit CRtmOthers(CTraceSettingsHost& host, QWidget* parent = nullptr);
    ~CRtmOthers() override;

    void OnInitPage() override;
    void OnOK() override;

    int PreTrigger() const { return m_preTrigger; }
    int MaxPostTrigger() const { return m_maxPost; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int MaxPreTrigger() const { return m_maxPost > 0 ? m_maxPost - 1 : 0; }
    void OnPreTriggerEdited(const QString& text);
    void OnSliderMoved(int value);
    void OnGridStyle();
    void ShowPreTrigger();

    std::unique_ptr<Ui::D10395> m_ui;
    CTraceSettingsHost& m_host;
    int m_maxPost = 0; // M
    int m_preTrigger = 0;
};
