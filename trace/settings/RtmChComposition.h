// The composition page of the trace settings: the analog channel count as
// one group of radios and, for each analog count, a group with the digital
// counts that may go with it. Choosing an analog count enables only its
// digital group. Leaving the page changes the working copy's composition
// the way the source page does. The sheet shows the source page in its
// place; this page stands on its own.
#pragma once

#include "SheetPage.h"

#include <array>
#include <memory>
#include <vector>

namespace Ui {
class D10391;
}

class CTraceSettingsHost;
class QLabel;
class QRadioButton;

class CRtmChComposition : public CUieSheetPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 10391;

    explicit CRtmChComposition(CTraceSettingsHost& host, QWidget* parent = nullptr);
    ~CRtmChComposition() override;

    void OnInitPage() override;
    void OnSetActive() override;
    bool OnKillActive() override;

private:
    // One analog count: its radio, the label and radios of its digital group.
    struct SAnalogChoice {
        int analog = 0;
        QRadioButton* radio = nullptr;
        QLabel* label = nullptr;
        std::vector<QRadioButton*> digital;
    };

    void ShowRecordCounts();
    void OnAnalogChosen(int choice);
    void EnableGroupOf(int choice);
    // The counts the radios show; -1 for a group with nothing checked.
    int ChosenAnalog() const;
    int ChosenDigital() const;

    std::unique_ptr<Ui::D10391> m_ui;
    CTraceSettingsHost& m_host;
    std::array<SAnalogChoice, 5> m_choices{};
};
