// The file tab of the tabbed compare page: a path field, a browse button
// and a compare button that compares the document's set with that file.
#pragma once

#include "ScalableDlg.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class CPrmCompareHost;
class CUieCmpExecDlg;

namespace Ui {
class D10147;
}

class CUieFileCmpPage : public CUieScalableDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 10147;
    // The result window of the page that holds this tab.
    using ResultWindowSlot = std::function<QPointer<CUieCmpExecDlg>&()>;

    // `folder` is not kept.
    CUieFileCmpPage(const QString& folder, int kind, QWidget* parent = nullptr);
    ~CUieFileCmpPage() override;

    void SetView(CPrmCompareHost* view) { m_pView = view; }
    void SetResultWindowSlot(ResultWindowSlot slot) { m_resultWindow = std::move(slot); }
    // The page holds no data that could fail to validate.
    bool UpdateData(bool /*save*/) { return true; }

protected:
    void OnOK() override {}
    void OnCancel() override;
    void RepositionControls() override;

private:
    void OnBrowse();
    void OnCompare();

    std::unique_ptr<Ui::D10147> m_ui;
    int m_nKind = 0;
    CPrmCompareHost* m_pView = nullptr;
    ResultWindowSlot m_resultWindow;
};
