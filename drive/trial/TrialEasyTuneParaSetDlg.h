// The easy-tuning parameter dialog (template 542, modal): reads P1.20..P1.23,
// P1.37 and P1.38 from the drive the opening page's window shows, edits them
// with exact decimal conversion, and writes them back. The opening page makes
// the drive accesses, so the station and the result messages are the page's.
#pragma once

#include "GetTrialData.h"
#include "TuningParameterFields.h"

#include <QDialog>

#include <array>
#include <memory>

class CTuningParameterHost;
class QLineEdit;

namespace Ui {
class D542;
}

class CTrialEasyTuneParaSetDlg : public QDialog {
    Q_OBJECT
public:
    CTrialEasyTuneParaSetDlg(int tuningMode, const CTuningParameterHost& page, QWidget* parent = nullptr);
    ~CTrialEasyTuneParaSetDlg() override;

    // The six raw values the dialog holds (P1.20..P1.23, P1.37, P1.38).
    const std::array<int, kTuningParameterCount>& Values() const { return m_values; }

private:
    void ReadFromDrive();
    QLineEdit* Edit(const TuningParameterField& field) const;
    void OnEdit(const TuningParameterField& field, const QString& text);
    void OnCombo(int selection);
    void OnWrite();

    std::unique_ptr<Ui::D542> m_ui;
    const CTuningParameterHost& m_page;
    CTrialEasyTuneParaSetData m_data;
    int m_mode;
    std::array<int, kTuningParameterCount> m_values{};
    bool m_ready = false;
};
