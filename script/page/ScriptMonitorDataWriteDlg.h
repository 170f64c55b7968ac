// Writes one value into one script variable of the drive (template 592): an
// M bit, a D register or a Lua global by name. The monitor opens it prefilled
// with a listed variable and its value as shown; the person may change the
// type, the address or name and the value, and writes as often as wanted.
// Write stays disabled while the chosen type has no valid stored address
// (M, D) or name (globals), so an address the drive has not got is never sent;
// a value text that is no number of the type beeps and sends nothing.
// The dialog changes no table of the document.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

class CScriptDialogHost;

namespace Ui {
class D592;
}

class CScriptMonitorDataWriteDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 592;

    // `address` is -1 for a global; `name` is the monitor's address/name text.
    CScriptMonitorDataWriteDlg(int code, int address, const QString& name, const QString& value,
                               CScriptDialogHost& page);
    ~CScriptMonitorDataWriteDlg() override;

    // The type chosen in the list, -1 for none.
    int ChosenCode() const;
    int StoredAddress() const { return m_address; }
    QString StoredName() const { return m_name; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CommitAddressOrName();
    void OnTypeChanged();
    void OnRadio(const char* value);
    void OnWrite();
    // Writes `value` into the variable of `code`; the drive's result.
    short WriteValue(int code, std::int32_t value);
    bool PassesFor(int code, const QString& text) const;
    void ShowStored(int code);
    void UpdateWriteButton();

    CScriptDialogHost& m_page;
    std::unique_ptr<Ui::D592> m_ui;
    int m_code;
    int m_address;
    QString m_name;
};
