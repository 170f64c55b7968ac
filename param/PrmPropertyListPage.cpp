/*
 * Shows the facts of the document's set on the page and writes two edits back: the memo and the
 * model variant. Refresh fetches the set and remembers the model code and the current choice,
 * which the change handlers then work from, so it has to run before they can do anything. A new
 * variant is applied through the library first and only then stored in entry "690".
 */
#include "PrmPropertyListPage.h"

#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ModelNumber.h"
#include "ParaSet.h"
#include "PrmChartHost.h"
#include "PrmDataSet.h"
#include "PrmEditDoc.h"
#include "ValueFormat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <cstdint>

namespace {

constexpr int kInfoModelName = 2;
constexpr int kInfoSetLine = 12;
constexpr std::size_t kTextBytes = 260;

// The raw drive value of an entry's value (false when it does not convert).
bool RawValueOf(const SPrdPara_Entry& entry, int& raw) {
    // The library returns 0 for success.
    return convertParaValue(entry.valueFormat, 0, nullptr, entry.value, &raw, nullptr, nullptr, nullptr, 0, 0,
                            0) == 0;
}

} // namespace

CPrmPropertyListPage::CPrmPropertyListPage(CPrmChartHost* view, QWidget* parent)
    : CUiePropertyListPage(parent), m_pView(view) {}

void CPrmPropertyListPage::RepositionControls() {
    // The texts and the memo take the page's width, and the memo its height,
    // so a narrow window cuts nothing off and a wide one shows long texts whole.
    for (const int id : {2400, 2415, 2401, 2165})
        MoveControl(id, scalable::kStretchRight);
    MoveControl(11427, scalable::kStretchRight | scalable::kStretchBottom);
}

int CPrmPropertyListPage::Refresh() {
    CPrmEditDoc* doc = m_pView ? m_pView->GetParamDocument() : nullptr;
    if (!doc)
        return 0;
    // Kept for the handlers, which do nothing to the set while this is null.
    m_pSet = doc->GetDataSet();
    if (!m_pSet)
        return 0;
    SPrdPara_Data* record = m_pSet->Record();
    char work[kTextBytes] = {};
    char text[kTextBytes] = {};

    // A set without a name of its own shows the document's title instead.
    if (getSetInfoText(record, kInfoModelName, work, text) == 0)
        Control<QLineEdit>(2400)->setText(*text ? QString::fromUtf8(text) : doc->GetTitle());

    // P3.99: its raw value, and the variant digit it carries.
    const SPrdPara_Entry* e699 = findParaByCode(record, "699");
    int raw699 = 0;
    // Keeps a real raw value of 0, shown as "0", apart from a missing or unconvertible entry,
    // shown as empty text.
    const bool have699 = e699 && RawValueOf(*e699, raw699);
    Control<QLineEdit>(3043)->setText(have699 ? QString::asprintf("%d", raw699) : QString());

    // P3.91: the model code; with it the model number names the model.
    const SPrdPara_Entry* e691 = findParaByCode(record, "691");
    // The step through 64 bits makes a value beyond the range of short wrap, 40000 to -25536;
    // converting it directly from floating point would be undefined.
    m_nModelCode = e691 ? static_cast<short>(static_cast<std::int64_t>(e691->value)) : 0;
    // Without a usable "699" the number is composed with 0 in its place.
    m_nModelNumber = e691 ? cindral::ModelNumberOf(record->setKind, m_nModelCode, have699 ? raw699 : 0) : -1;

    if (e691) {
        char a[kTextBytes] = {}, b[kTextBytes] = {}, c[kTextBytes] = {}, d[kTextBytes] = {};
        // The parts are joined in the order a, d, b, c, not in the order of the arguments.
        if (getModelName(m_nModelNumber, a, b, c, d) == 0)
            Control<QLineEdit>(2415)->setText(QString::fromUtf8(a) + QString::fromUtf8(d) +
                                              QString::fromUtf8(b) + QString::fromUtf8(c));
    } else {
        Control<QLineEdit>(2415)->clear();
    }

    if (getSetInfoText(record, kInfoSetLine, work, text) == 0)
        Control<QLineEdit>(2401)->setText(QString::fromUtf8(text));

    const SPrdPara_Entry* e690 = findParaByCode(record, "690");
    m_nModelChoice = e690 ? static_cast<int>(e690->value) : 0;

    QComboBox* combo = Control<QComboBox>(2165);
    {
        // Refilling changes the current index several times; blocked signals keep that from
        // passing for a choice by the user.
        const QSignalBlocker block(combo);
        combo->clear();
        if (e691) {
            for (int i = 0; i < kListItems; ++i) {
                char item[kTextBytes] = {};
                if (getModelListItem(i, m_nModelNumber, item) == 0 && *item)
                    combo->addItem(QString::fromUtf8(item));
            }
        }
        // A stored choice outside the list falls back to the first row, such as 7 in a list of
        // three. Only the page's copy changes; the entry keeps its value.
        if (m_nModelChoice < 0 || m_nModelChoice >= combo->count())
            m_nModelChoice = 0;
        combo->setCurrentIndex(combo->count() > 0 ? m_nModelChoice : -1);
    }
    combo->setEnabled(e690 && e691);

    m_strMemo = m_pSet->GetComment();
    // Putting the memo into its control can raise a change notice. With the flag at 0 OnMemoChange
    // ignores it, so showing a set does not mark the document as modified.
    m_bInitialised = 0;
    UpdateData(false);
    m_bInitialised = 1;
    return 0;
}

void CPrmPropertyListPage::OnMemoChange() {
    if (!m_bInitialised || !m_pSet)
        return;
    // Fetches the typed text into m_strMemo, which the next line stores.
    UpdateData(true);
    m_pSet->SetComment(m_strMemo);
    // A memo typed into a saved document is asked about at close.
    if (CPrmEditDoc* doc = m_pView ? m_pView->GetParamDocument() : nullptr)
        doc->SetModifiedFlag(true);
}

void CPrmPropertyListPage::Reselect() {
    // Without the block, going back to the old row would count as another change and could ask
    // again.
    const QSignalBlocker block(Control<QComboBox>(2165));
    Control<QComboBox>(2165)->setCurrentIndex(m_nModelChoice);
}

void CPrmPropertyListPage::OnModelChange() {
    QComboBox* combo = Control<QComboBox>(2165);
    const int sel = combo->currentIndex();
    const QString text = combo->currentText();
    // This also catches an empty selection, whose text has length 0.
    if (text.size() < kShortestVariantText) {
        ShowMessageText(platform::resString(kVariantRefusedId), QMessageBox::Ok, QMessageBox::Warning);
        Reselect();
        return;
    }
    // Picking the current variant again asks nothing and changes nothing.
    if (sel == m_nModelChoice || !m_pSet)
        return;
    if (ShowMessageText(platform::resString(kVariantQuestionId), QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Warning) != QMessageBox::Ok) {
        Reselect();
        return;
    }
    SPrdPara_Data* record = m_pSet->Record();
    SPrdPara_Entry* e690 = findParaByCode(record, "690");
    // Receives the selection converted to the entry's value format. The tests below run left to
    // right, so the set's model is changed only once the entry is known to exist and the
    // conversion has succeeded.
    double value = 0;
    // The box is enabled only with "690": the variant is kept there as the
    // value of its selection.
    if (!e690 ||
        convertParaValue(e690->valueFormat, sel, &value, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0) !=
            0 ||
        setSetModel(record, m_nModelCode, sel) != 0) {
        ShowMessageText(platform::resString(kVariantRefusedId), QMessageBox::Ok, QMessageBox::Warning);
        Reselect();
        return;
    }
    // Reached only when the library has accepted the model, so the entry and the set's model
    // change together.
    e690->value = value;
    e690->changed = 1;
    // From here on this is the row that Reselect returns to.
    m_nModelChoice = sel;
}
