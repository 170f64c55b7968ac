/*
 * Turns control ids into label pointers once, so that later redraws write to the labels without
 * searching the page again.
 */
#include "IOTerminalRowLabels.h"

#include <QLabel>
#include <QPixmap>

namespace {

QLabel* LabelOf(QWidget* page, int id) {
    if (id == 0)
        return nullptr;
    QLabel* label = page->findChild<QLabel*>(QStringLiteral("c%1").arg(id));
    // Every nonzero id must name a QLabel on the page; only id 0 stands for an absent column.
    Q_ASSERT(label);
    return label;
}

// The pixmaps load on the first call, not at program start, because QPixmap needs a running GUI
// application.
const QPixmap& TerminalImage(bool active) {
    static const QPixmap activeImage(QStringLiteral(":/bitmaps/10386.png"));
    static const QPixmap inactiveImage(QStringLiteral(":/bitmaps/10384.png"));
    return active ? activeImage : inactiveImage;
}

} // namespace

std::vector<IORowLabels> FindIORowLabels(QWidget* page, const std::vector<IORowControlIds>& ids) {
    std::vector<IORowLabels> labels;
    for (const IORowControlIds& row : ids)
        labels.push_back({LabelOf(page, row.image), LabelOf(page, row.name), LabelOf(page, row.contact)});
    return labels;
}

void ShowIORow(const IORowLabels& labels, const IORowView& view) {
    labels.image->setPixmap(TerminalImage(view.active));
    if (!view.filled)
        return;
    labels.name->setText(view.name);
    if (labels.contact)
        labels.contact->setText(view.contact);
}
