// The property list page: tab 1 of the parameter editor. It shows facts
// about the document's set (its name, the drive model, the library's
// information line, the raw model code of P3.99), offers the model's
// variants in a combo box, and lets the user edit the set's comment as the
// memo. Choosing another variant changes the set's model through the
// library, after a question.
//
// The page reads P3.99 ("699"), P3.91 ("691") and P3.90 ("690") of the set.
// A set without one of them shows the controls that entry feeds empty; without
// "691" there is no model to name and without "690" no variant to keep, so the
// variant box is then disabled.
#pragma once

#include "UiePropertyListPage.h"

class CPrmChartHost;
class CPrmDataSet;

class CPrmPropertyListPage : public CUiePropertyListPage {
    Q_OBJECT
public:
    static constexpr unsigned kVariantRefusedId = 19052;
    static constexpr unsigned kVariantQuestionId = 19049;
    // A variant text shorter than this is no variant that can be chosen.
    static constexpr int kShortestVariantText = 5;
    static constexpr int kListItems = 100;

    explicit CPrmPropertyListPage(CPrmChartHost* view, QWidget* parent = nullptr);

    int Refresh() override;

    int GetModelChoice() const { return m_nModelChoice; }
    // The model number the page asked the library about (−1 before it could
    // compose one).
    int GetModelNumber() const { return m_nModelNumber; }

protected:
    void RepositionControls() override;
    void OnMemoChange() override;
    void OnModelChange() override;

private:
    // Selects the remembered choice again without asking.
    void Reselect();

    CPrmChartHost* m_pView;
    CPrmDataSet* m_pSet = nullptr;
    int m_nModelChoice = 0;
    short m_nModelCode = 0;
    int m_nModelNumber = -1;
};
