// Editing one entry of the connection table: its name and its station
// (1..255, or "BRD" for 256, every drive at once). The station is typed or
// stepped with the arrows beside it (or the Up and Down keys).
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class D325;
}

class CSetInvInfDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinStation = 1;
    static constexpr int kBroadcastStation = 256;

    // A station as the table and the editor show it: 1..255 as the number,
    // 256 (every drive) as "BRD"; and back, 0 for a text that is neither.
    static QString StationText(int station);
    static int StationOfText(const QString& text);

    explicit CSetInvInfDlg(QWidget* parent = nullptr);
    ~CSetInvInfDlg() override;

    // Before exec: the entry number, its name and its station.
    void SetEntry(int entry, const QString& name, int station);
    // After exec: the name, and the station into `station`.
    QString GetEntry(int& station) const;

    // Steps the station by `delta`, within 1..256.
    void StepStation(int delta);

    // Closes when the station is 1..256; otherwise says so and keeps the
    // station text selected for correction.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::D325> m_ui;
};
