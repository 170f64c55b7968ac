// The mode picture beside the plot and the mode radios: which kind of
// capture the window takes, and, while one runs, a blink that shows it is
// alive. A radio's choice goes into both records of the session.
#pragma once

#include "TraceSession.h"

#include <QObject>

class QAbstractButton;
class QLabel;

class CRtmModePicture : public QObject {
    Q_OBJECT
public:
    CRtmModePicture(QLabel& picture, QAbstractButton& realTime, QAbstractButton& triggered,
                    STraceSession& session, QObject* parent);

    // The still picture of the current capture mode; the blink starts over.
    void Show();
    // One 50 ms step of a running capture: every tenth swaps to the mode's blink
    // picture and back.
    void Step();

private:
    void SetCaptureMode(std::int32_t mode);

    QLabel& m_picture;
    STraceSession& m_session;
    int m_polls = 0;
    bool m_blinkShown = false;
};
