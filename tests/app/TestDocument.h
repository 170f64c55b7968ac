// A small document kind for tests of the document machinery: a text file,
// shown in a label. It loads into a copy first, so a failed load changes
// nothing, and it remembers the station its open request named.
#pragma once

#include "CommandIds.h"
#include "DocTemplate.h"
#include "Document.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "View.h"

#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

// Supplies a minimal document kind, so tests can run the template, document and view code without
// a real one. MakeTestTemplate joins a Kind with two factories: one builds a TestDocument from the
// open request, the other a TestView on that document. Opening a file fills the document's text,
// and OnUpdate copies that text to the label. TestKind supplies the flags for a resource id when a
// test does not bring its own Kind.
class TestDocument : public CUieDocument {
public:
    explicit TestDocument(const OpenRequest& request = {}) : m_station(request.station) {}

    QString text;
    // Stays -99 until OnNewDocument runs, so a test can tell a document made as new from one that
    // was only constructed or opened from a file.
    int createdForStation = -99;

    bool OnNewDocument() override {
        createdForStation = m_station;
        return true;
    }
    bool OnOpenDocument(const QString& path) override {
        QFile file(path);
        // The peek leaves the read position at the start, so a good file is still read whole
        // below. Content beginning with BAD! gives tests a failure they can cause at will, and
        // text is still untouched when it happens.
        if (!file.open(QIODevice::ReadOnly) || file.peek(4) == "BAD!") {
            platform::MessageBoxRequest request;
            request.text = QStringLiteral("cannot read ") + path;
            platform::showMessageBox(nullptr, request);
            return false;
        }
        text = QString::fromUtf8(file.readAll());
        return true;
    }
    bool OnSaveDocument(const QString& path) override {
        QFile file(path);
        // WriteOnly empties an existing file, so a shorter text leaves no tail of the old one.
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // write gives the byte count, or -1 on an error; an empty text writes 0 bytes and still
        // counts as saved.
        return file.write(text.toUtf8()) >= 0;
    }

private:
    int m_station;
};

class TestView : public CUieView {
public:
    explicit TestView(CUieDocument& document) : CUieView(document) {
        auto* layout = new QVBoxLayout(this);
        label = new QLabel(this);
        layout->addWidget(label);
    }
    void OnUpdate(CUieView*, long, QObject*) override {
        // The cast is unchecked, so this view may only be created on a TestDocument. Without a
        // document the label keeps its text.
        if (auto* document = static_cast<TestDocument*>(GetDocument()))
            label->setText(document->text);
    }
    QLabel* label;
};

// What each of the program's seven kinds declares when it registers; the
// kinds not built yet are stood in for by test documents that declare the same.
inline CUieDocTemplate::Kind TestKind(int resourceId) {
    // Flags a case does not set keep Kind's own defaults, and an unknown id returns the defaults
    // alone.
    CUieDocTemplate::Kind kind;
    switch (resourceId) {
    case doc::ParamSet:
        kind.extension = QStringLiteral(".FPD");
        kind.filterId = 14959;
        kind.opensFiles = kind.readsModelKind = kind.usesDrives = kind.blocksConnectionTable = true;
        kind.fileNewFunction = 0;
        kind.fileNewIcon = QStringLiteral(":/icons/10130.png");
        break;
    case doc::PositionTable:
        kind.extension = QStringLiteral(".PDC");
        kind.filterId = 10805;
        kind.opensFiles = kind.readsModelKind = kind.usesDrives = kind.followsConnection = true;
        kind.blocksConnectionTable = true;
        kind.fileNewFunction = 2;
        kind.fileNewIcon = QStringLiteral(":/icons/10139.png");
        break;
    case doc::Trace:
        kind.extension = QStringLiteral(".SOD");
        kind.filterId = 14958;
        kind.opensFiles = kind.singleDocument = kind.reloadsOnOpen = true;
        kind.usesDrives = kind.followsConnection = kind.blocksConnectionTable = true;
        kind.fileNewFunction = 1;
        kind.fileNewIcon = QStringLiteral(":/icons/10135.png");
        kind.openCommand = cmd::RealTimeTrace;
        break;
    // Monitor, Trial and MultiMonitor set neither opensFiles nor a File New function; each has an
    // openCommand instead.
    case doc::Monitor:
        kind.extension = QStringLiteral(".MN2");
        kind.singleDocument = kind.usesDrives = kind.showsDriveAlarms = kind.blocksConnectionTable = true;
        kind.openCommand = cmd::DriveMonitor;
        break;
    case doc::Trial:
        kind.extension = QStringLiteral(".AFR");
        kind.singleDocument = kind.usesDrives = kind.pausesConnectionCheck = kind.blocksConnectionTable =
            true;
        kind.openCommand = cmd::TrialRun;
        break;
    case doc::MultiMonitor:
        kind.extension = QStringLiteral(".MUL");
        kind.singleDocument = kind.usesDrives = kind.blocksConnectionTable = true;
        kind.openCommand = cmd::MultiMonitor;
        break;
    case doc::Script:
        kind.extension = QStringLiteral(".SSC");
        // Unlike the other kinds that open files, Script sets no filterId, and it alone leaves
        // blocksConnectionTable unset.
        kind.opensFiles = kind.singleDocument = kind.reloadsOnOpen = kind.usesDrives = true;
        kind.fileNewFunction = 3;
        kind.fileNewIcon = QStringLiteral(":/icons/580.png");
        kind.openCommand = cmd::ScriptEditor;
        break;
    default:
        break;
    }
    return kind;
}

// Takes the Kind by value, so a test can alter one flag of TestKind's result and pass it on.
inline std::unique_ptr<CUieDocTemplate> MakeTestTemplate(int resourceId, CUieDocTemplate::Kind kind) {
    return std::make_unique<CUieDocTemplate>(
        resourceId, [](const OpenRequest& request) { return std::make_unique<TestDocument>(request); },
        [](CUieDocument& document) -> CUieView* { return new TestView(document); }, std::move(kind));
}

inline std::unique_ptr<CUieDocTemplate> MakeTestTemplate(int resourceId) {
    return MakeTestTemplate(resourceId, TestKind(resourceId));
}
