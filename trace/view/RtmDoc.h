// The trace document: it owns the trace session (TraceSession.h), whose
// samples lie in the trace library's areas. It saves the capture as a trace
// file (".SOD") or a CSV export, loads a trace file into the live buffers
// and the live record, and guards closing while a capture runs or is
// unsaved. One trace document is open at a time.
#pragma once

#include "Document.h"
#include "TraceSession.h"

#include <QString>

#include <cstdint>
#include <memory>

class CRtmDoc : public CUieDocument {
    Q_OBJECT
public:
    // Takes the trace windows' caption from the language pack and the size
    // of a channel buffer from the configuration.
    CRtmDoc();
    ~CRtmDoc() override;

    // Samples in the buffers at the last save; bytes per channel buffer.
    std::int32_t AvailSamples() const { return m_nAvailSamples; }
    int BufferBytes() const { return m_nBufferBytes; }

    STraceSession& Session() { return *m_session; }
    const STraceSession& Session() const { return *m_session; }
    // For a view, which may outlive the document by a moment: both go by
    // deferred deletes, and the view's end still saves and ends the capture.
    std::shared_ptr<STraceSession> SharedSession() const { return m_session; }
    // A capture not yet saved, loaded over or discarded: closing asks.
    bool IsUnsaved() const { return m_unsaved; }
    void SetUnsaved(bool unsaved) { m_unsaved = unsaved; }

    // The live configuration's sampling period and shown span, in ms.
    int GetSamplingPeriodMs() const;
    int GetTimeSpanMs() const;

    // Writes every sample of the capture as CSV; false (after telling the
    // user) when the file cannot be written, the old one then untouched.
    // Leaves the capture's unsaved mark alone.
    bool ExportCsv(const QString& path);

    // Reads and checks the whole trace file before anything live changes: a
    // refused file leaves the open capture, its configuration and header.
    bool OnOpenDocument(const QString& path) override;
    // A CSV name exports, any other writes a trace file (telling first when
    // the name is not a trace file's).
    bool OnSaveDocument(const QString& path) override;
    // Refused while a capture runs; asks when the capture is unsaved and
    // closes after "Yes" only when the save succeeded.
    bool SaveModified() override;
    bool CanCloseFrame(CUieView* view) override;

protected:
    // Save and Save As are refused while capturing and with nothing to save.
    bool CanSave() override;
    QString SaveFolder() const override;
    bool HasUnsavedWork() const override;
    QString SaveQuestion(const QString& name) const override;
    bool SaveAtCloseAsksName() const override { return true; }

private:
    std::int32_t SamplesInBuffers() const;
    bool SaveTraceFile(const QString& path);
    // Frees the live sample area and the bank buffer's cached address.
    void ReleaseTraceArea();

    const std::shared_ptr<STraceSession> m_session = std::make_shared<STraceSession>();
    bool m_unsaved = false;
    std::int32_t m_nAvailSamples = 0;
    int m_nBufferBytes = 0;
};

// The caption of every trace window: string 14270 as the first trace
// document read it; empty before one was built. Never fails.
QString GetTraceDocTitle();
