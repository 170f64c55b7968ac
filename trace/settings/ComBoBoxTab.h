// A drop-down list whose item texts are laid out at tab stops, each item in
// the colour held as its data (a COLORREF in Qt::UserRole), or in the
// highlight text colour while selected.
#pragma once

#include <QComboBox>

#include <span>
#include <vector>

class CComBoBoxTab : public QComboBox {
    Q_OBJECT
public:
    explicit CComBoBoxTab(QWidget* parent = nullptr);

    // Tab stops in pixels from the text's start; none gives the default ones.
    void SetTabStops(std::span<const int> positions);
    const std::vector<int>& TabStops() const { return m_tabStops; }

private:
    std::vector<int> m_tabStops;
};
