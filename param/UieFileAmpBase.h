// What the two new-set source dialogs share (template 10167): the three
// source radios (a drive model, a file, the drive of a connection entry),
// the model list, and the drive list of the connection table's defined
// entries, whose choice becomes the current connection entry.
#pragma once

#include "ConnectedSetData.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace Ui {
class D10167;
}

class CUieFileAmpBase : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 10167;
    // Sources, as the radios are ordered.
    enum Source { Model = 0, File = 1, Drive = 2 };

    ~CUieFileAmpBase() override;

    // The source to check when the dialog opens; after OK the one chosen.
    void SetSource(int source) { m_nSource = source; }
    int GetSource() const { return m_nSource; }

    QComboBox* ModelList() const;
    QComboBox* DriveList() const;
    QPushButton* OptionsButton() const;
    QRadioButton* SourceRadio(int source) const;
    // The connection entry the drive list has made current.
    int GetConnectionEntry() const { return m_connections.getConnectionNo(); }

protected:
    explicit CUieFileAmpBase(QWidget* parent);

    void showEvent(QShowEvent* event) override;
    virtual void OnInitDialog();
    // A source radio was clicked.
    virtual void OnSourceRadio(int source) = 0;
    // The drive list's choice was handled (taken or refused).
    virtual void OnDriveChanged() {}

    // The checked source radio; -1 when none is.
    int CheckedSource() const;
    // Stores the connection table with its current entry; a failure is
    // reported and false returned.
    bool StoreConnections();
    // The start of OK: the chosen entry is stored (the new document's station
    // is read from the file) and `source` becomes the result. False when OK
    // goes no further: a failed store keeps the dialog open, no source ends
    // it with Cancel.
    bool TakeSource(int source);

    std::unique_ptr<Ui::D10167> m_ui;
    CConnectedSetData m_connections;
    int m_nSource = Drive;
    int m_nListedDrive = -1; // list index of the current connection entry

private:
    void FillDriveList();
    void OnSelChangeDrive(int index);

    bool m_bInitialised = false;
};
