// The script download and upload as jobs of the progress dialog. Each job
// keeps its own open station and its own copy of what it sends or receives,
// so a worker the dialog had to give up never touches the page's data; the
// page takes the outcome once DoModal has returned.
#pragma once

#include "ProgressDlg.h"
#include "ScriptTransfer.h"

#include <QByteArray>

#include <memory>

// Reports the worker's progress and status through the job's counters and
// text, and the dialog's Cancel back to the worker.
class CScriptTransferJob : public CUieProgressJob, public scriptdrive::IScriptTransferProgress {
public:
    void SetTotal(int total) override { SetProgress(Done(), total); }
    void Advance(int amount) override { SetProgress(Done() + amount, Total()); }
    void SetDone(int done) override { SetProgress(done, Total()); }
    void SetStatus(const QString& text) override { SetStatusText(text); }
    bool CancelRequested() const override { return IsCancelRequested(); }
};

class CScriptDownloadJob : public CScriptTransferJob {
public:
    explicit CScriptDownloadJob(scriptdrive::SScriptDownloadData data) : m_data(std::move(data)) {}
    int Run() override { return scriptdrive::RunScriptDownload(m_data, *this); }

private:
    const scriptdrive::SScriptDownloadData m_data;
};

class CScriptUploadJob : public CScriptTransferJob {
public:
    CScriptUploadJob(std::shared_ptr<const scriptdrive::CScriptStation> station,
                     const scriptdrive::SScriptTransferStatus& status)
        : m_station(std::move(station)), m_status(status) {}
    int Run() override { return scriptdrive::RunScriptUpload(m_station, m_status, *this, m_text); }
    // The uploaded bytes (code page 936) once Result() is 0.
    const QByteArray& Text() const { return m_text; }

private:
    std::shared_ptr<const scriptdrive::CScriptStation> m_station;
    const scriptdrive::SScriptTransferStatus m_status;
    QByteArray m_text;
};
