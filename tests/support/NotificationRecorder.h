// Records the notices a widget receives from its controls, in the order in
// which they reach it.
#pragma once

#include "NotificationEvent.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace testsupport {

class NotificationRecorder : public QObject {
public:
    struct Notice {
        int code;
        QObject* control; // compared only: the control may have gone since
        int controlId;
    };

    explicit NotificationRecorder(QWidget& parent) : m_parent(&parent) { parent.installEventFilter(this); }

    const std::vector<Notice>& Notices() const { return m_notices; }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const Notice& notice : m_notices)
            codes.push_back(notice.code);
        return codes;
    }
    void Clear() { m_notices.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_parent && event->type() == platform::NotificationEvent::notificationType()) {
            const auto* notice = static_cast<platform::NotificationEvent*>(event);
            m_notices.push_back({notice->code(), notice->control(), notice->controlId()});
        }
        return false;
    }

private:
    QPointer<QWidget> m_parent;
    std::vector<Notice> m_notices;
};

} // namespace testsupport
