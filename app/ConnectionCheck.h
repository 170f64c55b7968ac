// The periodic connection check of the main window: on every tick a worker
// thread asks the next connection entry in use whether its drive answers;
// a second timer shows the current entry's state in the status bar, makes a
// drive alarm blink there, and once per alarm offers the drive monitor.
#pragma once

#include <QObject>

#include <QPointer>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

class CConnectionCheckHost;
class QTimer;

// The check's settings in the main configuration file.
class COncConnectionCheckManager {
public:
    COncConnectionCheckManager();
    virtual ~COncConnectionCheckManager() = default;

    int GetInterval() const { return m_interval; }
    int IsEnabled() const { return m_enabled; }
    // Stores the switch; turning the check off with `notify` says so (11800).
    void SetEnabled(int enabled, bool notify);
    // 1 when the check is off (the drive is not asked); -1 when the drive
    // does not answer; 0 with the drive's state byte.
    int Check(int station, std::uint8_t* state) const;

    static constexpr int kMinimumInterval = 10;

private:
    int m_interval = 1000;
    std::atomic<int> m_enabled{0}; // read by the check's worker
};

class CConnectionCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int kEntries = 32;
    static constexpr int kBlinkMs = 300;

    explicit CConnectionCheck(CConnectionCheckHost& frame);
    ~CConnectionCheck() override;

    COncConnectionCheckManager& Settings() { return m_settings; }

    // The text of status pane 2: the current entry and its state.
    QString ConnectionPaneText() const;
    int State(int entry) const { return m_state[static_cast<std::size_t>(entry)]; }
    int CurrentEntry() const { return m_currentEntry; }

    // Switches the check on or off (command 18877). Switching off shows the
    // wait cursor until a check under way has ended; the GUI goes on meanwhile.
    void Toggle();
    // Runs `then` on this thread once no check is on the bus: at once when
    // none runs, else when the running one has handed its result over. It is
    // dropped when `context` goes first. No check starts while the frame
    // keeps the check suspended, so `then` may use the bus undisturbed.
    void WhenIdle(QObject* context, std::function<void()> then);
    // Stops the timers and joins a running check (the frame calls it only
    // when none runs; a destructor may still meet one).
    void Stop();
    // Runs one timer tick now (tests).
    void TickCheck() { OnCheckTimer(); }
    void TickBlink() { OnBlinkTimer(); }
    bool WorkerRunning() const { return m_workerRunning; }

signals:
    // A check finished and its result is stored.
    void checked();

private:
    struct Result {
        bool found = false;
        int entry = 0;
        int station = 0;
        int state = 0;
        std::uint8_t stateByte = 0;
        int nextIndex = 0;
        std::array<bool, kEntries> emptyEntries{}; // entries seen without a drive
    };
    void OnCheckTimer();
    void OnBlinkTimer();
    Result CheckNextConnection(int startIndex);
    void TakeResult(const Result& result);
    void JoinWorker();

    CConnectionCheckHost& m_frame;
    COncConnectionCheckManager m_settings;
    QTimer* m_checkTimer = nullptr;
    QTimer* m_blinkTimer = nullptr;
    std::thread m_worker;
    bool m_workerRunning = false;
    struct IdleWaiter {
        QPointer<QObject> context;
        std::function<void()> then;
    };
    std::vector<IdleWaiter> m_idleWaiters;

    // Read and written on the user-interface thread only; the worker hands
    // its result over with a queued call.
    std::array<std::uint8_t, kEntries> m_resultByte{};
    std::array<bool, kEntries> m_previousAlarm{};
    std::array<bool, kEntries> m_alarm{};
    std::array<int, kEntries> m_state{};
    std::array<bool, kEntries> m_visitedNow{};
    int m_currentEntry = 0;
    int m_currentStation = 0;
    int m_nextIndex = 0;
    bool m_blinkOn = false;
    int m_alarmPaneState = 0;
};
