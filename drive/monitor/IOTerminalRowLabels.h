// The labels of one terminal row on an I/O page (image, function name and,
// on the 8/5 page, contact), found by control id, and how a row view is put
// into them. GUI thread only.
#pragma once

#include "IOMonitorData.h"

#include <vector>

class QLabel;
class QWidget;

struct IORowControlIds {
    int image;
    int name;
    int contact; // 0: the page has no contact column
};

struct IORowLabels {
    QLabel* image = nullptr;
    QLabel* name = nullptr;
    QLabel* contact = nullptr;
};

std::vector<IORowLabels> FindIORowLabels(QWidget* page, const std::vector<IORowControlIds>& ids);

// The image by the level (10386 active, 10384 inactive); the texts only for
// a filled row, so the others keep theirs.
void ShowIORow(const IORowLabels& labels, const IORowView& view);
