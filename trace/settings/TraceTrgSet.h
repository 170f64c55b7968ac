// The trigger page of the trace settings sheet. In triggered capture mode it
// chooses either one analog slot as the trigger source, with its level and
// edge, or a level or edge condition per digital slot; in real-time mode
// nothing on it can be chosen. It edits the trigger fields of the host's
// working copy and the trigger bytes of its trace parameter record.
//
// The level is shown three ways kept in step: as a physical value, as a
// percent of the source's range and on a slider (top = high). A typed value
// is taken while it is in range; the range check with its message comes when
// the entry is complete (the focus leaving it, or the page's apply).
#pragma once

#include "SheetPage.h"

#include <array>
#include <memory>

namespace Ui {
class D486;
}
class QAbstractButton;
class QButtonGroup;
struct STraceSource;
class CTraceSettingsHost;

class CTraceTrgSet : public CUieSheetPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 486;

    explicit CTraceTrgSet(CTraceSettingsHost& host, QWidget* parent = nullptr);
    ~CTraceTrgSet() override;

    void OnInitPage() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

    // The slider position that shows `percent` of a signed or unsigned
    // source's range, and back.
    static int SliderPosition(bool signedSource, int percent);
    static int SliderPercent(bool signedSource, int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    void SelectAnalog(int slot);
    void OnNoTrigger();
    void SelectDigital(int slot);
    void OnCondition(int radio);
    void OnSlider(int position);
    void OnLevelEdited();
    // The entry of a field is complete: false (after message 14211) when its
    // text is not a value within range.
    bool CompleteLevel();
    bool CompletePercent();
    void RoundLevelText();
    void TakePercent(int percent);
    bool Apply();

    void ShowPercent(int percent);
    void ShowLevelTexts();
    void EnableAnalogGroup(bool enable);
    void EnableDigitalGroup(bool enable);
    void ColourDigitalCaptions();
    // The current analog slot's source position in its catalogue, and its
    // source.
    int SourcePosition() const;
    const STraceSource& Source() const;
    // The percent of a level of the current source, within the percent scale.
    int LevelPercent(double level) const;
    bool SignedSource() const;
    void ShowRangeMessage(const QString& low, const QString& high);

    std::unique_ptr<Ui::D486> m_ui;
    CTraceSettingsHost& m_host;
    QButtonGroup* m_sources = nullptr;
    QButtonGroup* m_edges = nullptr;
    QButtonGroup* m_digitalSlots = nullptr;
    QButtonGroup* m_conditions = nullptr;

    int m_analogCount = 0;
    int m_digitalCount = 0;
    bool m_initialised = false;
    bool m_analogChosen = false;
    int m_analogSlot = 0;
    int m_digitalSlot = 0;
    int m_percent = 0;
    double m_level = 0.0;
    // The condition radio last chosen for each slot.
    std::array<int, 8> m_conditionRadio{};
    bool m_checking = false;
    // A level entry in progress and the level and percent from before it,
    // which a refused entry brings back.
    bool m_entryOpen = false;
    double m_entryLevel = 0.0;
    int m_entryPercent = 0;
};
