// The About box: version, legal notice, and the web-site and e-mail lines,
// which open their addresses when clicked.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class D10100;
}

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    static const char* const kVersion;
    static const char* const kWebAddress;
    static const char* const kMailAddress;

private:
    std::unique_ptr<Ui::D10100> m_ui;
};
