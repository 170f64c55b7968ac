// The label of the dialogs the drive pages were designed with: it only shows
// its caption.
#pragma once

#include <QLabel>

class CUieFormsLabel : public QLabel {
    Q_OBJECT
public:
    explicit CUieFormsLabel(QWidget* parent = nullptr);

    void SetCaption(const QString& caption) { setText(caption); }
    QString Caption() const { return text(); }
};
