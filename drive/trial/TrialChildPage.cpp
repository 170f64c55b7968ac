/*
 * Gives the trial pages one route to the drive and a shared behaviour for their buttons. A page's
 * command looks up the shown station once and runs its steps through RunDriveCommand; parameter
 * accesses are also wrapped in an open and a close. Poll results come in through ApplyPoll, which
 * stores the data and then calls OnPolled. The button helpers keep the callbacks they are given
 * inside a signal connection, so whatever those callbacks refer to must live as long as that
 * connection.
 */
#include "TrialChildPage.h"

#include "DriveCommand.h"
#include "FormsToggleButton.h"
#include "GetTrialData.h"
#include "MessageHelpers.h"
#include "TrialPageHost.h"

#include <QPointer>

namespace {
// The result of a command that found no station to go to.
constexpr short kNoStation = -1;
} // namespace

CTrialChildPage::CTrialChildPage(QWidget* parent) : QWidget(parent) {}

CTrialChildPage::~CTrialChildPage() = default;

int CTrialChildPage::GetStation() const {
    return m_owner ? m_owner->ShownStation() : 0;
}

short CTrialChildPage::Poll(CGetTrialData& data, int station, const u8 items[4], TrialPollData& inOut,
                            const std::atomic<bool>* stop) const {
    (void)data;
    (void)station;
    (void)items;
    (void)inOut;
    (void)stop;
    return -1;
}

void CTrialChildPage::ApplyPoll(short result, const TrialPollData& data) {
    // Stored even when the poll failed, and before OnPolled, so that an override finds the new
    // data through LastPoll.
    m_lastPoll = data;
    OnPolled(result);
}

short CTrialChildPage::OnShownStation(const std::function<short(int station)>& steps) const {
    const int station = GetStation();
    if (station == 0)
        return kNoStation;
    // The station is copied, so all steps go to the one shown at the start. `steps` is held by
    // reference and must stay alive until RunDriveCommand returns.
    return RunDriveCommand([&steps, station] { return steps(station); });
}

short CTrialChildPage::SendTrialCommand(CGetTrialData& data, int code, int value) const {
    return OnShownStation(
        [&data, code, value](int station) { return data.SendTrialCommand(station, code, value); });
}

short CTrialChildPage::WithOpenStation(CGetTrialData& data, int station,
                                       const std::function<short(int station)>& access) {
    int net = 0;
    if (const short rc = data.OpenStation(station, &net); rc != 0)
        return rc;
    const short rc = access(station);
    // Closes whether the access succeeded or not; the caller gets the access's result.
    data.CloseStation(net);
    return rc;
}

short CTrialChildPage::ReadParametersAt(CGetTrialData& data, int station, int group, int number, int count,
                                        int* values) {
    // `open` is the station number handed through by WithOpenStation, not the net handle.
    return WithOpenStation(data, station,
                           [&](int open) { return data.ReadParameters(open, group, number, count, values); });
}

short CTrialChildPage::WriteParametersAt(CGetTrialData& data, int station, int group, int number, int count,
                                         const int* values) {
    return WithOpenStation(
        data, station, [&](int open) { return data.WriteParameters(open, group, number, count, values); });
}

short CTrialChildPage::ReadParameters(CGetTrialData& data, int group, int number, int count,
                                      int* values) const {
    return OnShownStation(
        [&](int station) { return ReadParametersAt(data, station, group, number, count, values); });
}

short CTrialChildPage::WriteParameters(CGetTrialData& data, int group, int number, int count,
                                       const int* values) const {
    return OnShownStation(
        [&](int station) { return WriteParametersAt(data, station, group, number, count, values); });
}

void CTrialChildPage::ShowResultMessage(short result, unsigned failureId) {
    // With failureId 65030, result 0 shows 65031 and result -1 shows 65030.
    ShowInfoMessage(result == 0 ? failureId + 1 : failureId);
}

void CTrialChildPage::ShowFailureMessage(short result, unsigned failureId) {
    if (result != 0)
        ShowInfoMessage(failureId);
}

void CTrialChildPage::MakeLatchedStart(QObject* context, CUieFormsToggleButton* button, LatchedStart start) {
    connect(button, &CUieFormsToggleButton::Change, context, [button, start = std::move(start)] {
        if (!button->Value()) {
            button->SetLocked(false);
            if (start.released)
                start.released();
            return;
        }
        button->SetLocked(true);
        // The window keeps painting while the command runs, and the button may be gone when it
        // returns; the guarded pointer is null then.
        const QPointer<CUieFormsToggleButton> alive(button);
        if (start.command() == 0 || !alive)
            return;
        if (start.afterFailure)
            start.afterFailure();
        else
            ShowInfoMessage(start.failureId);
        // The button may also have gone during the failure handler or the message.
        if (!alive)
            return;
        button->SetLocked(false);
        button->SetValue(false);
    });
}

void CTrialChildPage::MakeMomentary(QObject* context, CUieFormsToggleButton* button,
                                    std::function<void()> command) {
    connect(button, &CUieFormsToggleButton::Click, context, [button, command = std::move(command)] {
        if (!button->Value())
            return;
        // Reset first, so the button is already up while the command runs and is not touched after
        // it.
        button->SetValue(false);
        command();
    });
}
