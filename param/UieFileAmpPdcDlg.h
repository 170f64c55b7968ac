// The source of a new position table: a servo type, a file, or the drive of
// a connection entry. The main frame reads the results and opens the document.
#pragma once

#include "UieFileAmpBase.h"

#include <vector>

class CUieFileAmpPdcDlg : public CUieFileAmpBase {
    Q_OBJECT
public:
    explicit CUieFileAmpPdcDlg(QWidget* parent);
    ~CUieFileAmpPdcDlg() override;

    // The position-table kind of the chosen servo type.
    int GetModelKind() const { return m_nKind; }
    // The position-table kind of servo type `type`.
    static int PositionKindOfServoType(int type);

    void accept() override;

protected:
    void OnInitDialog() override;
    void OnSourceRadio(int source) override;

private:
    int m_nListedModel = 0;
    int m_nKind = 0;
    std::vector<int> m_modelMap; // list index -> position-table kind
};
