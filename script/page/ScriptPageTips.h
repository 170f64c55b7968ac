// The script page's tips: over an API of the tree its call form and what it
// does, over a button what the button does, in the language of the program.
// They show 20 ms after the mouse stops, for 10 s, wrapped at 500 pixels; an
// API that becomes current from the keyboard shows its tip beside its item.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
struct SScriptApiEntry;

// The button tips: 12 buttons, and a 13th text for the online button while
// online.
struct SScriptButtonTip {
    int controlId;
    const char* english;
    const char* chinese;
};
extern const SScriptButtonTip kScriptButtonTips[12];
inline constexpr const char* kOfflineTipEnglish = "Offline";
inline constexpr const char* kOfflineTipChinese = "退出在线模式";
// The tree's own tool text.
inline constexpr const char* kTreeTipText = "函数列表";

class CScriptPageTips : public QObject {
    Q_OBJECT
public:
    using EntryLookup = std::function<const SScriptApiEntry*(const QTreeWidgetItem*)>;
    using OnlineState = std::function<bool()>;

    CScriptPageTips(QTreeWidget& tree, std::vector<QWidget*> buttons, EntryLookup lookup, OnlineState online,
                    QObject* parent = nullptr);
    ~CScriptPageTips() override;

    // The tip a button shows now; empty for a widget that is no tip button.
    QString ButtonTipText(const QWidget* button) const;
    // The tip window while it shows (for tests); null when hidden.
    QLabel* ShownTip() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowAfterRest(const QString& title, const QString& text, QPoint globalPos);
    void ShowNow();
    void Hide();
    void OnCurrentItemChanged(QTreeWidgetItem* item);

    QTreeWidget& m_tree;
    std::vector<QWidget*> m_buttons;
    EntryLookup m_lookup;
    OnlineState m_online;
    QPointer<QLabel> m_window;
    QTimer* m_restTimer;
    QTimer* m_hideTimer;
    QString m_pendingHtml;
    QPoint m_pendingPos;
    // Where the mouse was last seen; none yet.
    QPoint m_lastMousePos{-1, -1};
};
