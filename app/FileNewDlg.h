// File New: the user picks a servo type on a row of tabs and one of the
// functions configured for it (parameter set, trace, position table, script).
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class D10243;
}

class CUieFileNewDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxFunctions = 4;
    static constexpr int kAvailabilityTypes = 20; // servo-type columns of the availability table

    explicit CUieFileNewDlg(QWidget* parent = nullptr);
    ~CUieFileNewDlg() override;

    // The chosen function: the File New place that the chosen kind declares.
    int GetFunction() const { return m_function; }
    // Model kind of the chosen servo type: 1 for type 0, else 0.
    int GetKind() const { return m_kind; }
    int GetServoType() const { return m_servoType; }

    void accept() override;

private:
    void FillTabs();
    void FillFunctionList();
    void OnTabChanged(int tab);
    void OnItemChanged();
    int Availability(int function, int servoType) const;

    std::unique_ptr<Ui::D10243> m_ui;
    int m_function = 0;
    int m_kind = 0;
    int m_servoType = -1;
    int m_functionCount = 0;
    int m_typeCount = 0;
    std::vector<int> m_availability; // function × 20 servo types
    std::vector<int> m_tabTypes;     // servo type of each tab
};
