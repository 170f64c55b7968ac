// A report list of at most 8 columns that draws its rows itself: texts cut
// with "..." to fit their columns, aligned by column, light grey grid lines,
// and the value column in blue for a row whose parameter entry was changed
// to a value other than its reference. Held Up and Down keys speed up to 8
// items a step after ten single steps.
#pragma once

#include <QPoint>
#include <QTreeWidget>

struct SPrdPara_Entry;

class CCListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 8;

    explicit CCListCtrl(QWidget* parent = nullptr);

    // Where the right button was last pressed, in the list's client
    // coordinates (inside its frame, the header included).
    QPoint GetLastRightClick() const { return m_lastRightClick; }
    // Both held-key counts back to zero.
    void ResetKeyRepeat();

    // The parameter entry a row stands for, or none. The list only reads it.
    void SetItemData(int item, const SPrdPara_Entry* entry);
    const SPrdPara_Entry* GetItemData(int item) const;

    // The last item that had the focus.
    int GetFocusedItem() const { return m_focusedItem; }

    // How column `column` aligns its text.
    static Qt::Alignment ColumnAlignment(int column);
    // Whether the value column of a row is drawn in blue: the entry is
    // marked changed and its value differs from its reference value.
    static bool IsChangedFromReference(const SPrdPara_Entry* entry);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // From the 11th repeat of a held key, jumps `by` items; true when the
    // key was used up.
    bool JumpOnHeldKey(int& repeat, int by);

    int m_upRepeat = 0;
    int m_downRepeat = 0;
    mutable int m_focusedItem = -1;
    int m_itemCount = 0;
    QPoint m_lastRightClick;
};
