// Where a printed trace page puts each channel's scale texts and label
// beside the plot: per trace number 1..8, its band, its zero line and its
// scale limits, in the plot's own pixels, computed from the plot's font,
// size and per-trace properties.
#pragma once

#include <QString>

#include <array>

class CUiePlotCtrl;

struct SGrpChannelPos {
    int channel = 0; // trace number 1..8
    bool shown = false;
    int axisX = 0;   // the scale texts end here, left of the data area
    int axisTop = 0; // the trace's band
    int axisBottom = 0;
    int zeroLine = 0; // y of the value 0, held inside the band
    int maxTextY = 0; // tops of the upper and lower scale text
    int minTextY = 0;
    int labelX = 0; // the label starts right of the plot
    int labelY = 0;
    double scaleMax = 0;
    double scaleMin = 0;
    QString unit; // empty for a digital trace or an unknown unit
};

class CCalGrpPos {
public:
    explicit CCalGrpPos(const CUiePlotCtrl& plot);
    virtual ~CCalGrpPos() = default;

    const std::array<SGrpChannelPos, 8>& Channels() const { return m_channels; }
    const SGrpChannelPos& Channel(int trace) const {
        return m_channels.at(static_cast<std::size_t>(trace - 1));
    }
    int FontHeight() const { return m_fontHeight; }
    int CharWidth() const { return m_charWidth; }

    // Used where the plot's limits for a trace are unusable (equal or not
    // finite): the limits of speed, torque and position traces 1..3, and 1/0
    // for the rest.
    static constexpr std::array<double, 8> kDefaultMax{3000.0, 300.0, 3000.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    static constexpr std::array<double, 3> kDefaultAnalogMin{-3000.0, -300.0, -3000.0};
    static constexpr double kDefaultMin = 0.0;
    // Pixels between the data area and the scale texts, and between the
    // plot and the labels.
    static constexpr int kTextSpacing = 5;
    static constexpr int kLabelSpacing = 5;
    // Units of strings 14000..14021, indexed by TraceUnit.
    static constexpr int kUnitCount = 22;

private:
    int m_fontHeight = 12;
    int m_charWidth = 6;
    std::array<SGrpChannelPos, 8> m_channels{};
    std::array<QString, kUnitCount> m_units;
};
