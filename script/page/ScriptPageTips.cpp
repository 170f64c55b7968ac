/*
 * Shows one tip window for both the API tree and the buttons. Mouse events caught by the event
 * filter and changes of the tree's current item lead to ShowAfterRest, which keeps the text and
 * position as pending and starts the rest timer; its time-out calls ShowNow, which fills the
 * window and starts the timer that hides it. A newer request overwrites the pending one, and Hide
 * drops both the visible tip and one still waiting.
 */
#include "ScriptPageTips.h"

#include "ApiTipText.h"
#include "LanguagePack.h"
#include "ScalableDlg.h"
#include "ScriptApiList.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

// The array size stands in the header's declaration too, so a new row means changing both.
const SScriptButtonTip kScriptButtonTips[12] = {
    {3005, "Online", "在线"},
    {3053, "Start", "运行"},
    {3056, "Stop", "停止"},
    {3051, "Script Upload", "脚本上载"},
    {3052, "Script Download", "脚本下载"},
    {3071, "Compile", "编译"},
    {3092, "Variable Monitor", "变量监控"},
    {3105, "Initial Variable List", "初始变量表"},
    {33015, "Block function", "语句块 function"},
    {3072, "Block if", "语句块 if"},
    {3074, "Block for", "语句块 for"},
    {3073, "Block while", "语句块 while"},
};

namespace {
constexpr int kRestMs = 20;
constexpr int kShownMs = 10000;
constexpr int kMaxWidth = 500;
constexpr int kOnlineButton = 3005;

// Escaping comes first: done after the replacement, it would turn the inserted break tags into
// visible text. Just CR LF pairs become breaks.
QString AsHtml(const QString& text) {
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
    return html;
}
} // namespace

CScriptPageTips::CScriptPageTips(QTreeWidget& tree, std::vector<QWidget*> buttons, EntryLookup lookup,
                                 OnlineState online, QObject* parent)
    : QObject(parent), m_tree(tree), m_buttons(std::move(buttons)), m_lookup(std::move(lookup)),
      m_online(std::move(online)), m_restTimer(new QTimer(this)), m_hideTimer(new QTimer(this)) {
    m_restTimer->setSingleShot(true);
    m_restTimer->setInterval(kRestMs);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(kShownMs);
    connect(m_restTimer, &QTimer::timeout, this, &CScriptPageTips::ShowNow);
    connect(m_hideTimer, &QTimer::timeout, this, &CScriptPageTips::Hide);
    // Without tracking, Qt sends mouse moves only while a button is held down.
    m_tree.viewport()->setMouseTracking(true);
    // An item view gets its mouse events at the viewport but its focus events at the tree, so both
    // are watched.
    m_tree.viewport()->installEventFilter(this);
    m_tree.installEventFilter(this);
    m_tree.setToolTip(QString::fromUtf8(kTreeTipText));
    for (QWidget* button : m_buttons)
        button->installEventFilter(this);
    connect(&m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OnCurrentItemChanged(item); });
}

CScriptPageTips::~CScriptPageTips() {
    // The window has no parent that would delete it; if no tip was ever shown the pointer is null
    // and this does nothing.
    delete m_window.data();
}

QString CScriptPageTips::ButtonTipText(const QWidget* button) const {
    const int id = scalable::ControlId(button);
    const bool chinese = platform::isChineseLanguage();
    // While online, button 3005 gets its text here and its table row, Online, is not reached.
    if (id == kOnlineButton && m_online && m_online())
        return QString::fromUtf8(chinese ? kOfflineTipChinese : kOfflineTipEnglish);
    for (const SScriptButtonTip& tip : kScriptButtonTips)
        if (tip.controlId == id)
            return QString::fromUtf8(chinese ? tip.chinese : tip.english);
    return {};
}

QLabel* CScriptPageTips::ShownTip() const {
    return m_window && m_window->isVisible() ? m_window.data() : nullptr;
}

bool CScriptPageTips::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        // Qt's own tip would stand over ours.
        return watched == m_tree.viewport() || watched == &m_tree ||
               std::find(m_buttons.begin(), m_buttons.end(), watched) != m_buttons.end();
    case QEvent::MouseMove:
    case QEvent::Enter: {
        auto* widget = static_cast<QWidget*>(watched);
        const QPoint global = event->type() == QEvent::MouseMove
                                  ? static_cast<QMouseEvent*>(event)->globalPosition().toPoint()
                                  : QCursor::pos();
        // Only a mouse that moved changes the tip: a window appearing under a
        // resting mouse must not replace the tip of the keyboard's item.
        if (global == m_lastMousePos)
            break;
        m_lastMousePos = global;
        if (watched == m_tree.viewport()) {
            const QPoint local = event->type() == QEvent::MouseMove
                                     ? static_cast<QMouseEvent*>(event)->position().toPoint()
                                     : widget->mapFromGlobal(global);
            // Over empty space itemAt gives null, so the lookup has to accept a null item.
            const SScriptApiEntry* entry = m_lookup(m_tree.itemAt(local));
            if (entry)
                ShowAfterRest(entry->callText, ApiTipText(*entry, platform::isChineseLanguage()),
                              widget->mapToGlobal(local) + QPoint(16, 16));
            else
                Hide();
        } else if (std::find(m_buttons.begin(), m_buttons.end(), watched) != m_buttons.end()) {
            // An id without a table row gives an empty text, which ShowAfterRest turns into Hide.
            ShowAfterRest(QString(), ButtonTipText(widget),
                          widget->mapToGlobal(QPoint(0, widget->height() + 2)));
        }
        break;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
        Hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CScriptPageTips::OnCurrentItemChanged(QTreeWidgetItem* item) {
    // A current item set while the focus is elsewhere brings up no tip.
    if (!m_tree.hasFocus())
        return;
    const SScriptApiEntry* entry = m_lookup(item);
    if (!entry) {
        Hide();
        return;
    }
    // The rectangle is in viewport coordinates, hence the viewport's mapping below: right 180 and
    // top 40 give the point (188, 40) there.
    const QRect rect = m_tree.visualItemRect(item);
    ShowAfterRest(entry->callText, ApiTipText(*entry, platform::isChineseLanguage()),
                  m_tree.viewport()->mapToGlobal(QPoint(rect.right() + 8, rect.top())));
}

void CScriptPageTips::ShowAfterRest(const QString& title, const QString& text, QPoint globalPos) {
    if (text.isEmpty() && title.isEmpty()) {
        Hide();
        return;
    }
    m_pendingHtml =
        (title.isEmpty() ? QString() : QStringLiteral("<b>%1</b><br/>").arg(AsHtml(title))) + AsHtml(text);
    m_pendingPos = globalPos;
    // Starting a running timer begins its interval anew: requests at 0, 10 and 25 ms show one tip,
    // at 45 ms.
    m_restTimer->start();
}

void CScriptPageTips::ShowNow() {
    if (!m_window) {
        m_window = new QLabel(nullptr, Qt::ToolTip);
        m_window->setObjectName(QStringLiteral("scriptTip"));
        m_window->setWordWrap(true);
        m_window->setTextFormat(Qt::RichText);
        m_window->setMaximumWidth(kMaxWidth);
        m_window->setMargin(4);
        m_window->setStyleSheet(
            QStringLiteral("QLabel{color:black;background:white;border:1px solid gray;}"));
    }
    m_window->setText(m_pendingHtml);
    // The label is reused, so its size must follow the new text before it shows.
    m_window->adjustSize();
    m_window->move(m_pendingPos);
    m_window->show();
    m_hideTimer->start();
}

void CScriptPageTips::Hide() {
    // Without this a pending tip would still appear after the mouse had left.
    m_restTimer->stop();
    m_hideTimer->stop();
    if (m_window)
        m_window->hide();
}
