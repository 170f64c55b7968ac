// Parameter documents end to end: new offline sets, sets read from a
// simulated drive, ".FPD" files opened and saved (damaged files refused,
// failed saves keep the old file), and closing with unsaved work through
// the close dialog, writing to the drive and saving as chosen.
#include "PrmEditDoc.h"
#include "ErrorTexts.h"
#include "FileCloseDlg.h"
#include "FileDialog.h"
#include "FileSizeLimit.h"
#include "FpdBytes.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "MessageHelpers.h"
#include "OpenRequest.h"
#include "PrmTestSupport.h"
#include "ResultCodes.h"
#include "SdpEditDoc.h"
#include "SheetView.h"
#include "TovrelApp.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <optional>

using prmtest::Contents;
using prmtest::EntryNumber;
using prmtest::HeldTransfer;
using prmtest::OnModal;
using prmtest::Param;
using prmtest::Touching;
using testsupport::MessageBoxRecorder;

namespace {

QString LibraryText(int code) {
    char text[600] = {};
    getErrorText(code, sizeof text, text);
    return QString::fromUtf8(text);
}

// The request of a new offline set of file kind `kind`.
OpenRequest OfKind(int kind) {
    OpenRequest request;
    request.fileKind = kind;
    return request;
}

// The request of a new set read from connection entry `station`.
OpenRequest FromStation(int station) {
    OpenRequest request;
    request.station = station;
    return request;
}

struct PrmEditDocTest : prmtest::DriveTest {
    std::vector<QString> saveAsAnswers; // what the Save As dialog returns, in turn
    int saveAsPrompts = 0;

    void SetUp() override {
        prmtest::DriveTest::SetUp();
        theApp.SetFileKind(0);
        platform::setFileDialogAnswerer([this](const platform::FileDialogRequest&) {
            ++saveAsPrompts;
            if (saveAsAnswers.empty())
                return QString();
            QString path = saveAsAnswers.front();
            saveAsAnswers.erase(saveAsAnswers.begin());
            return path;
        });
    }
    void TearDown() override {
        platform::setFileDialogAnswerer({});
        prmtest::DriveTest::TearDown();
    }

    // A new offline document of file kind `kind`, as File New makes it.
    static std::unique_ptr<CSdpEditDoc> NewOffline(int kind = 0) {
        auto document = std::make_unique<CSdpEditDoc>(OfKind(kind));
        document->SetTitle(QStringLiteral("Parameter 1"));
        EXPECT_TRUE(document->OnNewDocument());
        return document;
    }
    QString Path(const char* name) const { return QString::fromStdString(folder.FilePath(name)); }

    // Answers the close dialog: the two boxes as given, then `button`.
    struct CloseAnswer {
        bool write, save;
        const char* button;                           // "c1" OK, "c7" close without saving, "c2" Cancel
        bool presetWrite = false, presetSave = false; // seen when it opened
    };
    static std::unique_ptr<OnModal<CUieFileCloseDlg>> AnswerClose(CloseAnswer& answer) {
        return std::make_unique<OnModal<CUieFileCloseDlg>>([&answer](CUieFileCloseDlg& dialog) {
            auto* write = dialog.findChild<QCheckBox*>(QStringLiteral("c11902"));
            auto* save = dialog.findChild<QCheckBox*>(QStringLiteral("c11901"));
            answer.presetWrite = write->isChecked();
            answer.presetSave = save->isChecked();
            write->setChecked(answer.write);
            save->setChecked(answer.save);
            dialog.findChild<QPushButton*>(QString::fromLatin1(answer.button))->click();
        });
    }
};

} // namespace

TEST_F(PrmEditDocTest, NewOfflineDocumentIsModifiedAsConfigured) {
    {
        auto document = NewOffline();
        EXPECT_EQ(document->GetDataSet()->GetEntryCount(), 171);
        EXPECT_STREQ(document->GetDataSet()->Record()->path, "Parameter");
        EXPECT_TRUE(document->IsModified());
    }
    folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nNewFileNeedSave=0\n");
    auto document = NewOffline();
    EXPECT_FALSE(document->IsModified());
    // Nothing to ask: no dialog opens.
    OnModal<QDialog> unexpected([](QDialog& dialog) {
        ADD_FAILURE() << "a dialog opened";
        dialog.reject();
    });
    EXPECT_TRUE(document->SaveModified());
}

TEST_F(PrmEditDocTest, DocumentReadFromAStation) {
    SetDriveValue(1, 1, 15, 33);
    auto document = std::make_unique<CSdpEditDoc>(FromStation(1));
    ASSERT_TRUE(document->OnNewDocument());
    EXPECT_EQ(+Param(*document->GetDataSet(), 1, 15)->value, 33.0);
    EXPECT_TRUE(document->IsModified());

    // A drive that falls silent part-way: the message, a document with
    // nothing read into it, and nothing to save.
    MessageBoxRecorder boxes;
    auto silent = std::make_unique<CSdpEditDoc>(FromStation(1));
    HeldTransfer silence(*simulator, Touching(), [&](CUieProgressDlg&) {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no wait cursor over the dialog";
        simulator->SetOffline(1, true);
    });
    EXPECT_TRUE(silent->OnNewDocument());
    EXPECT_TRUE(silence.Done());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14963u));
    EXPECT_EQ(silent->GetDataSet()->GetEntryCount(), 0);
    EXPECT_FALSE(silent->IsModified());

    // A drive of another series than the document's kind: no document.
    simulator->SetOffline(1, false);
    auto other = std::make_unique<CSdpEditDoc>(FromStation(2));
    EXPECT_FALSE(other->OnNewDocument());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, LibraryText(cindral::kParaSetOtherModel));
}

TEST_F(PrmEditDocTest, FilesRoundTripAndDamagedFilesAreRefusedUntouched) {
    auto document = NewOffline();
    ASSERT_EQ(document->SetValue(EntryNumber(*document->GetDataSet(), 1, 15), 21.0), 0);
    const QString good = Path("good.FPD");
    ASSERT_TRUE(document->OnSaveDocument(good));
    EXPECT_FALSE(document->IsModified());
    const std::string bytes = testsupport::ReadFile(good.toStdString());

    // A file of the other series.
    auto script = NewOffline(1);
    ASSERT_TRUE(script->OnSaveDocument(Path("series1.FPD")));

    std::string hostile = bytes;
    testsupport::PutFpdU32(hostile, 32, 0xFFFFFFFFu); // entry count
    std::string flipped = bytes;
    flipped[bytes.size() - 3] ^= 0x40;
    folder.WriteFile("truncated.FPD", bytes.substr(0, bytes.size() / 2));
    folder.WriteFile("checksum.FPD", flipped);
    folder.WriteFile("hostile.FPD", testsupport::ResealedFpd(hostile));
    folder.WriteFile("text.FPD", "not a parameter file at all");

    auto opened = std::make_unique<CSdpEditDoc>();
    ASSERT_TRUE(opened->OnOpenDocument(good));
    EXPECT_EQ(+Param(*opened->GetDataSet(), 1, 15)->value, 21.0);
    EXPECT_EQ(opened->GetDataSet()->Record()->path, good.toStdString());
    const std::string before = Contents(*opened->GetDataSet());

    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"truncated.FPD", cindral::kParaFileTruncated}, {"checksum.FPD", cindral::kParaFileChecksum},
        {"hostile.FPD", cindral::kParaFileBadCount},    {"text.FPD", cindral::kParaFileWrongMagic},
        {"series1.FPD", cindral::kParaSetOtherModel},   {"missing.FPD", cindral::kParaFileUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.FilePath(c.name);
        const std::string fileBefore =
            QFile::exists(Path(c.name)) ? testsupport::ReadFile(path) : std::string();
        MessageBoxRecorder boxes;
        EXPECT_FALSE(opened->OnOpenDocument(Path(c.name)));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, AppendExtraText(LibraryText(c.code), Path(c.name)));
        EXPECT_TRUE(Contents(*opened->GetDataSet()) == before) << "the open document kept its set";
        if (!fileBefore.empty()) {
            EXPECT_EQ(testsupport::ReadFile(path), fileBefore) << "the file is untouched";
        }
    }
}

TEST_F(PrmEditDocTest, FailedSaveKeepsTheOldFileAndTheModifiedState) {
    auto document = NewOffline();
    const std::string path = folder.FilePath("set.FPD");
    folder.WriteFile("set.FPD", "the old contents");
    folder.WriteFile("plain", "x");

    // A folder that cannot be written (its parent is a file), and a disk
    // that fills up part-way.
    const struct {
        const char* what;
        QString target;
        bool fullDisk;
    } cases[] = {{"unwritable folder", Path("plain/set.FPD"), false}, {"full disk", Path("set.FPD"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBoxRecorder boxes;
        bool saved = false;
        {
            testsupport::FileSizeLimit full(c.fullDisk ? 1024 : RLIM_INFINITY);
            saved = document->OnSaveDocument(c.target);
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, LibraryText(cindral::kParaFileNotSaved));
        EXPECT_TRUE(document->IsModified());
        EXPECT_EQ(testsupport::ReadFile(path), "the old contents");
    }
}

TEST_F(PrmEditDocTest, OptionGroupsFollowTheFirstEntryOfEachRunOfCodes) {
    CSdpEditDoc document;
    SPrdPara_Data* set = document.GetDataSet()->Record();
    const struct {
        const char* code;
        int marker;
    } entries[] = {{"101", 1}, {"102", 0}, {"301", 0}, {"501", 1}, {"502", 1}};
    set->entriesInUse = 5;
    for (int i = 0; i < 5; ++i) {
        std::snprintf(set->entries[i].code, sizeof set->entries[i].code, "%s", entries[i].code);
        set->entries[i].optionMarker = static_cast<std::uint8_t>(entries[i].marker);
    }
    set->optionFlags[5] = 1;
    document.DeriveOptionGroups();
    EXPECT_EQ(document.GetGroupCount(), 3);
    EXPECT_EQ(+set->optionGroupCount, 3);
    const int expected[] = {1, 0, 1, 0, 0, 0};
    for (int g = 0; g < 6; ++g) {
        EXPECT_EQ(+set->optionFlags[g], expected[g]) << g;
        EXPECT_EQ(document.GetOptionFlags()[static_cast<std::size_t>(g)], expected[g]) << g;
    }
    EXPECT_FALSE(document.IsAllGroups());
}

TEST_F(PrmEditDocTest, ClosingAsksAndDoesWhatWasChosen) {
    auto document = NewOffline();
    // The document's window: its drive box names the drive a close writes to.
    CUieSheetView window(*document);
    window.OnInitialUpdate();
    ASSERT_EQ(window.GetConnectionEntry(), 1);
    const int p115 = EntryNumber(*document->GetDataSet(), 1, 15);

    // Cancel keeps the document; both boxes cleared closes it unsaved.
    CloseAnswer cancel{true, true, "c2"};
    auto answer = AnswerClose(cancel);
    EXPECT_FALSE(document->SaveModified());
    EXPECT_TRUE(cancel.presetSave);
    EXPECT_FALSE(cancel.presetWrite);
    CloseAnswer neither{false, false, "c1"};
    answer = AnswerClose(neither);
    EXPECT_TRUE(document->SaveModified());
    EXPECT_EQ(saveAsPrompts, 0);

    // Entries left by a failed write ask to be written even with nothing edited.
    ASSERT_EQ(document->SetValue(p115, 25.0), 0);
    document->SetModifiedFlag(false);
    for (int i = 1; i <= document->GetDataSet()->GetEntryCount(); ++i)
        document->GetEntry(i)->changed = (document->GetEntry(i)->libraryFlags & 1) ? 0 : 1;
    {
        MessageBoxRecorder boxes;
        CloseAnswer write{true, false, "c1"};
        answer = AnswerClose(write);
        HeldTransfer silence(*simulator, Touching(),
                             [&](CUieProgressDlg&) { simulator->SetOffline(1, true); });
        EXPECT_FALSE(document->SaveModified()) << "a failed write keeps the document";
        EXPECT_TRUE(write.presetWrite);
        EXPECT_FALSE(write.presetSave);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, LibraryText(cindral::kNoReply));
        EXPECT_TRUE(document->GetDataSet()->HasPendingEntries());
        EXPECT_EQ(DriveValue(1, 1, 15), 25);
        EXPECT_EQ(DriveValue(1, 4, 1), 0) << "what the write did not reach stays pending";
    }
    simulator->SetOffline(1, false);

    // The window shows no drive (its entry went out of use, and a visit of
    // the drive box refilled it): the no-connection text, and the document
    // stays.
    {
        CConnectedSetData table;
        ASSERT_EQ(table.readData(), 0);
        stConnectedSet none{};
        none.station = -1;
        ASSERT_EQ(table.setConntectionInf(1, &none, 1), 0);
        ASSERT_EQ(table.writeData(), 0);
        window.Sheet()->FillDriveCombo();
        ASSERT_EQ(window.GetConnectionEntry(), 0);
        MessageBoxRecorder boxes;
        CloseAnswer write{true, false, "c1"};
        answer = AnswerClose(write);
        EXPECT_FALSE(document->SaveModified());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, LibraryText(cindral::kNoReply));
    }
    ASSERT_NO_FATAL_FAILURE(StartSimulator(0));
    window.Sheet()->FillDriveCombo();
    ASSERT_EQ(window.GetConnectionEntry(), 1);

    // Write and save: both happen, and the document may close.
    ASSERT_EQ(document->SetValue(EntryNumber(*document->GetDataSet(), 4, 1), 1.0), 0);
    saveAsAnswers = {Path("closing.FPD")};
    CloseAnswer both{true, true, "c1"};
    answer = AnswerClose(both);
    EXPECT_TRUE(document->SaveModified());
    EXPECT_EQ(DriveValue(1, 4, 1), 1);
    EXPECT_FALSE(document->GetDataSet()->HasPendingEntries());
    EXPECT_TRUE(QFile::exists(Path("closing.FPD")));
    EXPECT_FALSE(document->IsModified());
}
