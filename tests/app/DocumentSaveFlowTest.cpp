// Save, Save As and close with unsaved work behave alike for every kind that
// keeps its work in a file: the program as it registers the kinds, each
// command from the File menu, each dialog answered as a person answers it.
// A Save As that is cancelled or fails leaves the document's path, title and
// modified flag and the old file as they were; one that succeeds names the
// file and lists it as recent.
#include "CommandIds.h"
#include "ConnectionsFixture.h"
#include "FileCloseDlg.h"
#include "FileDialog.h"
#include "FileSizeLimit.h"
#include "OnModal.h"
#include "PosEditDoc.h"
#include "PosEditDocTemplate.h"
#include "PosTableFile.h"
#include "PrmDataSet.h"
#include "PrmDocTemplate.h"
#include "PrmEditDoc.h"
#include "ProgramFixture.h"
#include "RecentFiles.h"
#include "RtmDoc.h"
#include "RtmDocTemplate.h"
#include "ScriptDocTemplate.h"
#include "ScriptEditDlg.h"
#include "ScriptEditDoc.h"
#include "ScriptEditView.h"
#include "SodFile.h"
#include "SodFixture.h"
#include "SscFile.h"
#include "TestEnvironment.h"
#include "TitleMarker.h"
#include "UnprivilegedUser.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <optional>

using testsupport::MessageBoxRecorder;
using testsupport::OnModal;

namespace {

struct SaveFlowTest;

// One kind that saves files: how a file of it is made, how a person changes
// the open document, how a saved file shows the change, how a failed save is
// told and how the kind asks before it closes.
struct KindRow {
    const char* name;
    const char* extension;
    void (*writeSample)(const QString& path);
    void (*change)(SaveFlowTest& test);
    bool (*holdsChange)(SaveFlowTest& test, const QString& path);
    bool (*toldSaveFailed)(SaveFlowTest& test, const MessageBoxRecorder& boxes);
    bool closeDialog;          // the close dialog with its drive option; else a Yes/No/Cancel question
    unsigned openQuestion = 0; // what the kind asks (answered OK) when its file opens; 0 nothing
};

void PrintTo(const KindRow& row, std::ostream* out) {
    *out << row.name;
}

struct SaveFlowTest : ProgramFixture, ::testing::WithParamInterface<KindRow> {
    CUieDocument* doc = nullptr;
    QString path;        // the file the document was opened from
    std::string oldFile; // its bytes then
    std::vector<platform::FileDialogRequest> fileRequests;
    QStringList fileAnswers;
    // The parameter kind's change: entry and value.
    int changedEntry = 0;
    double changedValue = 0;

    SaveFlowTest() : ProgramFixture(true) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testsupport::StartSimulatedLine({{1, "QA100"}}, simulator));
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{1, 1, "Axis"}}, 1));
        ASSERT_TRUE(WriteMainIniInt("FileSerive", "InitialDialog", 0));
        theApp.SetFileKind(0);
        ASSERT_NO_FATAL_FAILURE(StartProgram(MakePrmDocTemplate(), MakePosEditDocTemplate(),
                                             MakeScriptDocTemplate(), MakeRtmDocTemplate()));
        frame->show();
        platform::setFileDialogAnswerer([this](const platform::FileDialogRequest& request) {
            fileRequests.push_back(request);
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        });
        ASSERT_NO_FATAL_FAILURE(Open());
    }
    void TearDown() override {
        platform::setFileDialogAnswerer({});
        for (const auto& docTemplate : theApp.GetDocTemplates())
            for (CUieDocument* open : docTemplate->GetDocuments()) {
                open->SetModifiedFlag(false);
                if (auto* trace = qobject_cast<CRtmDoc*>(open))
                    trace->SetUnsaved(false);
            }
        MessageBoxRecorder boxes; // a script still marked changed asks once more
        boxes.QueueAnswer(QMessageBox::No);
        ProgramFixture::TearDown();
    }

    const KindRow& Kind() const { return GetParam(); }
    QString File(const char* stem) const {
        return QString::fromStdString(folder.FilePath(stem)) + QString::fromLatin1(Kind().extension);
    }
    static std::string Bytes(const QString& file) { return testsupport::ReadFile(file.toStdString()); }

    // Opens a file of the kind and changes the document as a person would.
    void Open() {
        path = File("work");
        Kind().writeSample(path);
        oldFile = Bytes(path);
        // Larger than the full disk of the failure cases below.
        ASSERT_GT(oldFile.size(), kFullDiskBytes);
        {
            MessageBoxRecorder boxes;
            if (Kind().openQuestion != 0)
                boxes.QueueAnswer(QMessageBox::Ok);
            doc = theApp.OpenDocumentFile(path);
            ASSERT_NE(doc, nullptr);
            testsupport::LetPostedWorkRun();
            std::vector<QString> asked;
            for (const auto& box : boxes.Boxes())
                asked.push_back(box.text);
            EXPECT_EQ(asked, Kind().openQuestion != 0 ? std::vector{platform::resString(Kind().openQuestion)}
                                                      : std::vector<QString>{});
        }
        Kind().change(*this);
        // The script page marks the title of a changed script on its tick.
        const bool marksTitle = qobject_cast<CScriptEditDoc*>(doc) != nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Changed() && (!marksTitle || platform::HasTitleMarker(doc->GetTitle())); },
            testsupport::kHungTestMs));
    }
    bool Changed() const {
        if (auto* script = qobject_cast<CScriptEditDoc*>(doc))
            return script->FindScriptView()->IsScriptModified();
        if (auto* trace = qobject_cast<CRtmDoc*>(doc))
            return trace->IsUnsaved();
        return doc->IsModified();
    }
    bool WindowOpen() const {
        for (const auto& docTemplate : theApp.GetDocTemplates())
            for (const CUieDocument* open : docTemplate->GetDocuments())
                if (open == doc)
                    return true;
        return false;
    }
    struct State {
        QString path, title;
        bool changed;
        bool operator==(const State&) const = default;
    };
    State Now() const { return {doc->GetPathName(), doc->GetTitle(), Changed()}; }

    // Answers the kind's question before a close: save (or Cancel).
    std::unique_ptr<OnModal<CUieFileCloseDlg>> AnswerClose(MessageBoxRecorder& boxes, bool save) {
        if (!Kind().closeDialog) {
            boxes.QueueAnswer(save ? QMessageBox::Yes : QMessageBox::Cancel);
            return nullptr;
        }
        return std::make_unique<OnModal<CUieFileCloseDlg>>([save](CUieFileCloseDlg& dialog) {
            dialog.findChild<QCheckBox*>(QStringLiteral("c11902"))->setChecked(false);
            dialog.findChild<QCheckBox*>(QStringLiteral("c11901"))->setChecked(true);
            dialog.findChild<QPushButton*>(save ? QStringLiteral("c1") : QStringLiteral("c2"))->click();
        });
    }

    static constexpr std::size_t kFullDiskBytes = 512;
};

// The ways a save can fail: a folder that cannot be written, a disk that
// fills up part way.
struct Failure {
    const char* what;
    bool readOnlyFolder;
};
constexpr Failure kFailures[] = {{"read-only folder", true}, {"full disk", false}};

// Puts the failure in force while it lives: the read-only folder is where
// the target lies.
class FailureScope {
public:
    FailureScope(const Failure& failure, const std::string& folder) : m_folder(folder) {
        if (failure.readOnlyFolder) {
            // The folders above stay open to the user without rights.
            ::chmod(QFileInfo(QString::fromStdString(folder)).absolutePath().toLocal8Bit().constData(), 0755);
            ::chmod(folder.c_str(), 0555);
            m_user.emplace();
        } else {
            m_full.emplace(SaveFlowTest::kFullDiskBytes);
        }
    }
    ~FailureScope() {
        m_user.reset();
        m_full.reset();
        ::chmod(m_folder.c_str(), 0755);
    }
    FailureScope(const FailureScope&) = delete;
    FailureScope& operator=(const FailureScope&) = delete;

private:
    std::string m_folder;
    std::optional<testsupport::AsUnprivilegedUser> m_user;
    std::optional<testsupport::FileSizeLimit> m_full;
};

TEST_P(SaveFlowTest, SaveAsNamesTheFileAndListsItAsRecent) {
    const QString target = File("renamed");
    platform::RecentFiles::Remove(target);
    fileAnswers << target;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileSaveAs));
    testsupport::LetPostedWorkRun();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].kind, platform::FileDialogRequest::Save);
    EXPECT_EQ(fileRequests[0].fileName, QFileInfo(path).fileName()) << "the file's own name is proposed";
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(doc->GetPathName(), target);
    EXPECT_EQ(doc->GetTitle(), QFileInfo(target).fileName());
    EXPECT_FALSE(Changed());
    EXPECT_TRUE(Kind().holdsChange(*this, target));
    EXPECT_EQ(Bytes(path), oldFile) << "the old file is another file now";
    EXPECT_TRUE(platform::RecentFiles::List().contains(target));
}

TEST_P(SaveFlowTest, ACancelledSaveAsChangesNothing) {
    const State before = Now();
    MessageBoxRecorder boxes;
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileSaveAs));
    testsupport::LetPostedWorkRun();
    EXPECT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(Now() == before) << doc->GetPathName().toStdString();
    EXPECT_EQ(Bytes(path), oldFile);

    // The next Save still goes to the document's own file, without asking.
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileSave));
    testsupport::LetPostedWorkRun();
    EXPECT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(Kind().holdsChange(*this, path));
}

TEST_P(SaveFlowTest, AFailedSaveAsChangesNothingAndIsTold) {
    QDir(QString::fromStdString(folder.Path())).mkdir(QStringLiteral("locked"));
    const std::string locked = folder.FilePath("locked");
    for (const Failure& failure : kFailures) {
        SCOPED_TRACE(failure.what);
        // Into the read-only folder, or over a file of the full disk.
        const QString target = failure.readOnlyFolder ? QString::fromStdString(locked) +
                                                            QStringLiteral("/refused") + Kind().extension
                                                      : File("existing");
        if (!failure.readOnlyFolder)
            Kind().writeSample(target);
        const std::string targetBefore = failure.readOnlyFolder ? std::string() : Bytes(target);
        platform::RecentFiles::Remove(target);
        const State before = Now();
        fileAnswers = {target};
        MessageBoxRecorder boxes;
        {
            FailureScope scope(failure, locked);
            ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileSaveAs));
        }
        testsupport::LetPostedWorkRun();
        EXPECT_TRUE(Kind().toldSaveFailed(*this, boxes));
        EXPECT_TRUE(Now() == before) << "the document names " << doc->GetPathName().toStdString();
        EXPECT_FALSE(platform::RecentFiles::List().contains(target));
        EXPECT_EQ(Bytes(path), oldFile);
        if (failure.readOnlyFolder)
            EXPECT_FALSE(QFile::exists(target));
        else
            EXPECT_EQ(Bytes(target), targetBefore) << "the file it would have replaced is intact";
    }
    // The next Save goes to the document's own file, without asking.
    fileRequests.clear();
    MessageBoxRecorder boxes;
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileSave));
    testsupport::LetPostedWorkRun();
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(Kind().holdsChange(*this, path));
    EXPECT_FALSE(Changed());
}

TEST_P(SaveFlowTest, SaveWritesTheDocumentsFileOrKeepsItWhenTheDiskIsFull) {
    {
        const State before = Now();
        MessageBoxRecorder boxes;
        {
            testsupport::FileSizeLimit full(kFullDiskBytes);
            ASSERT_TRUE(full.Active());
            ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileSave));
        }
        testsupport::LetPostedWorkRun();
        EXPECT_TRUE(Kind().toldSaveFailed(*this, boxes));
        EXPECT_TRUE(Now() == before);
        EXPECT_EQ(Bytes(path), oldFile);
    }
    MessageBoxRecorder boxes;
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileSave));
    testsupport::LetPostedWorkRun();
    EXPECT_TRUE(fileRequests.empty()) << "a document with a file saves without asking";
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(Kind().holdsChange(*this, path));
    EXPECT_FALSE(Changed());
    EXPECT_EQ(doc->GetPathName(), path);
}

TEST_P(SaveFlowTest, ClosingWithChangesAsksAndSavesOrStaysOpen) {
    // Cancel keeps the window and its work.
    {
        MessageBoxRecorder boxes;
        auto closer = AnswerClose(boxes, false);
        const State before = Now();
        ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileClose));
        testsupport::LetPostedWorkRun();
        EXPECT_TRUE(WindowOpen());
        EXPECT_TRUE(Now() == before);
        EXPECT_EQ(Bytes(path), oldFile);
    }
    // Saving, and the disk is full: the window stays with its work.
    {
        MessageBoxRecorder boxes;
        auto closer = AnswerClose(boxes, true);
        fileAnswers = {path};
        const State before = Now();
        {
            testsupport::FileSizeLimit full(kFullDiskBytes);
            ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileClose));
        }
        testsupport::LetPostedWorkRun();
        EXPECT_TRUE(WindowOpen());
        EXPECT_TRUE(Now() == before);
        EXPECT_EQ(Bytes(path), oldFile);
    }
    // Saving: the file holds the change and the window closes.
    fileAnswers = {path};
    MessageBoxRecorder boxes;
    auto closer = AnswerClose(boxes, true);
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FileClose));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !WindowOpen(); }, testsupport::kHungTestMs));
    EXPECT_TRUE(Kind().holdsChange(*this, path));
}

// The rows.

bool OneBox(SaveFlowTest&, const MessageBoxRecorder& boxes) {
    return boxes.Boxes().size() == 1u;
}

void WriteParamSample(const QString& file) {
    const auto set = std::make_unique<CPrmDataSet>(0);
    ASSERT_EQ(set->NewDefaultSet(0), 0);
    ASSERT_EQ(set->SaveToFile(file), 0);
}
void ChangeParam(SaveFlowTest& test) {
    auto* prm = qobject_cast<CPrmEditDoc*>(test.doc);
    ASSERT_NE(prm, nullptr);
    CPrmDataSet& set = *prm->GetDataSet();
    for (int i = 1; i <= set.GetEntryCount(); ++i) {
        const SPrdPara_Entry& entry = *set.GetEntry(i);
        if (entry.maximum > entry.value) {
            test.changedEntry = i;
            test.changedValue = entry.maximum;
            ASSERT_EQ(prm->SetValue(i, entry.maximum), 0);
            return;
        }
    }
    FAIL() << "no entry to change";
}
bool ParamHoldsChange(SaveFlowTest& test, const QString& file) {
    const auto set = std::make_unique<CPrmDataSet>(0);
    return set->LoadFromFile(file) == 0 && set->GetEntry(test.changedEntry)->value == test.changedValue;
}

void WritePosSample(const QString& file) {
    SPosTableData table = PosTableNewRecord();
    ASSERT_EQ(PosTableSave(QFile::encodeName(file).constData(), &table), 0);
}
void ChangePos(SaveFlowTest& test) {
    auto* pos = qobject_cast<CPosEditDoc*>(test.doc);
    ASSERT_NE(pos, nullptr);
    pos->GetTable()->Points[0].lPosition = 777;
    pos->SetModifiedFlag(true);
}
bool PosHoldsChange(SaveFlowTest&, const QString& file) {
    SPosTableData table = PosTableNewRecord();
    return PosTableLoad(QFile::encodeName(file).constData(), 0, 1, &table) == 0 &&
           table.Points[0].lPosition == 777;
}

void WriteScriptSample(const QString& file) {
    SScriptRecord record = NewScriptRecord(false);
    record.text = "x = 1\r\n";
    ASSERT_TRUE(SaveSscFile(file, record));
}
// The page of the script window the test opened.
CScriptEditDlg* ScriptPage(SaveFlowTest& test) {
    auto* script = qobject_cast<CScriptEditDoc*>(test.doc);
    auto* view = script ? dynamic_cast<CScriptEditView*>(script->FindScriptView()) : nullptr;
    return view ? view->Page() : nullptr;
}
void TypeIntoScript(SaveFlowTest& test) {
    CScriptEditDlg* page = ScriptPage(test);
    ASSERT_NE(page, nullptr);
    QWidget* editor = page->Editor().Widget();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("y = 2"));
}
bool ScriptHoldsChange(SaveFlowTest&, const QString& file) {
    SScriptRecord record;
    return LoadSscFile(file, record) == ESscLoadError::None && record.text == QByteArray("x = 1\r\ny = 2");
}
bool ScriptToldSaveFailed(SaveFlowTest& test, const MessageBoxRecorder& boxes) {
    CScriptEditDlg* page = ScriptPage(test);
    const auto* pane = page->findChild<QPlainTextEdit*>(QStringLiteral("c3057"));
    const bool told = pane->toPlainText().contains(platform::resString(29060u));
    // Told once: the next case finds its own line.
    page->OnCmdMsg(CScriptEditDlg::kClearOutput);
    return told && boxes.Boxes().empty();
}

// A trace file of 300 samples on two analog channels, on no connection
// entry, so opening it asks no drive.
void WriteTraceSample(const QString& file) {
    tracetest::CaptureFixture capture = tracetest::MakeCapture(2, 0, 300);
    capture.header.TraceConfig.ConnectionNo.fill(0);
    ASSERT_TRUE(SaveSodFile(QFile::encodeName(file).toStdString(), capture.header, capture.Buffers(), 0));
}
// A sample changed in the live capture, as a new capture leaves it: unsaved.
void ChangeTrace(SaveFlowTest& test) {
    auto* trace = qobject_cast<CRtmDoc*>(test.doc);
    ASSERT_NE(trace, nullptr);
    ASSERT_NE(trace->Session().area.Data[0], nullptr);
    trace->Session().area.Data[0][5] = 777;
    trace->SetUnsaved(true);
}
bool TraceHoldsChange(SaveFlowTest&, const QString& file) {
    SSodCapture read;
    return ReadSodFile(QFile::encodeName(file).toStdString(), 1 << 20, read).ok() &&
           read.channel[0].size() > 5 && read.channel[0][5] == 777;
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindThatSavesFiles, SaveFlowTest,
    ::testing::Values(
        KindRow{"ParameterSet", ".FPD", WriteParamSample, ChangeParam, ParamHoldsChange, OneBox, true},
        KindRow{"PositionTable", ".PDC", WritePosSample, ChangePos, PosHoldsChange, OneBox, true},
        KindRow{"Script", ".SSC", WriteScriptSample, TypeIntoScript, ScriptHoldsChange, ScriptToldSaveFailed,
                false},
        KindRow{"Trace", ".SOD", WriteTraceSample, ChangeTrace, TraceHoldsChange, OneBox, false, 10834}),
    [](const ::testing::TestParamInfo<KindRow>& row) { return std::string(row.param.name); });

} // namespace
