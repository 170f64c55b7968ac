// The graph page of the trace view: per channel the offset, gain and
// vertical position of its curve, the time span of the plot, the line style
// of a trace and the plot's background. Unlike the settings sheet it edits
// the host's live record at once and keeps the capture header's copy in
// step, so a later save stores what is shown. After each
// change it sets its changed flag and asks the view to re-apply the display.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

namespace Ui {
class D10424;
}
namespace platform {
struct UpDownDelta;
}

class CRtmGraphHost;

class CRtmGraph : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 10424;

    CRtmGraph(CRtmGraphHost& host, QWidget* parent = nullptr);
    ~CRtmGraph() override;

    // Channel 1 selected and shown, the channels in use enabled, the time
    // span shown; run after the view's first update, after the settings
    // sheet's OK and on a tab layout.
    void Refresh();
    bool GetChangedFlag() const { return m_changed; }
    void ClearChangedFlag() { m_changed = false; }
    // 0..7, the checked channel.
    int SelectedChannel() const;
    // The view switched the capture mode: the span shown becomes the record's.
    void OnTimeSpanChangedByView();
    // The checked channel's offset, gain and position as the record now
    // holds them, after the view changed them (a fit).
    void ShowSelectedChannel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnChannelClicked(int channel);
    void OnOffsetEdited();
    void OnGainEdited();
    void OnPositionEdited();
    void OnOffsetStep(platform::UpDownDelta* change);
    void OnPositionStep(platform::UpDownDelta* change);
    void OnGainSpinMoved(int position);
    void OnOffsetSlider(int value);
    void OnPositionSlider(int value);
    void OnTimeSpanChosen(int item);
    void OnArrange();
    void OnLineStyle();
    void OnBackground();

    // Writes the shown values of channel s through to both records, marks
    // the change and has the view show it.
    void Apply(int s);
    void ShowChannel(int s);
    void EnablePosition(bool analog);
    void ShowOffset(int offset);
    void ShowGain(int gain);
    void ShowPosition(int stored);

    std::unique_ptr<Ui::D10424> m_ui;
    CRtmGraphHost& m_host;
    int m_selected = 0;
    bool m_changed = false;
    bool m_initialised = false;
    // The last valid values of the three edits, restored when one loses the
    // focus with a text that was not taken.
    std::int16_t m_lastOffset = 0;
    std::int16_t m_lastGain = 1;
    std::int16_t m_lastPosition = 1000;
};
