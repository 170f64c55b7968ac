// The other-functions tab of the trial-run window (template 30729): two
// further drive commands, the edit of P1.15 (1..40), and two values derived
// from monitor items 23 and 24, which its poll reads as its own step.
#pragma once

#include "GetTrialData.h"
#include "TrialChildPage.h"

#include <memory>

namespace platform {
struct UpDownDelta;
}
namespace Ui {
class D30729;
}

class CTrialOtherDlg : public CTrialChildPage {
    Q_OBJECT
public:
    static constexpr int kMinValue = 1;
    static constexpr int kMaxValue = 40;

    explicit CTrialOtherDlg(QWidget* parent = nullptr);
    ~CTrialOtherDlg() override;

    // Reads the value and makes the edit live; once the owner is set.
    void OnInitDialog() override;
    short Poll(CGetTrialData& data, int station, const u8 items[4], TrialPollData& inOut,
               const std::atomic<bool>* stop) const override;
    void OnTabActivated() override { ReadValue(); }

    int Value() const { return m_value; }

protected:
    void OnPolled(short result) override;

private:
    void ReadValue();
    void OnValueEdit(const QString& text);
    void OnValueStep(platform::UpDownDelta* change);
    void OnOtherCommandChange();
    void OnWrite();

    std::unique_ptr<Ui::D30729> m_ui;
    int m_value = 12;
    CTrialOtherData m_data;
    bool m_ready = false;
};
