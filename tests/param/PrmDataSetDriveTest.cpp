// Whole-set transfers of CPrmDataSet under the progress dialog, end to end
// against the drive simulator: the set keeps what it had when the drive
// falls silent or the user cancels, a write says which parameters reached
// the drive, an earlier cancel never stops the next transfer, and the set
// takes nothing from its job until it adopts it once the job has ended.
#include "PrmDataSet.h"
#include "PrmTestSupport.h"
#include "PrmTransferJob.h"
#include "PrmTransferRun.h"
#include "ResultCodes.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QTimer>

#include <string>

using prmtest::Contents;
using prmtest::EntryNumber;
using prmtest::HeldTransfer;
using prmtest::Param;
using prmtest::Touching;
using prmtransfer::RunUnderProgressDialog;
using testsupport::ClickButton;

namespace {

// Written by a write of the changed parameters: not those the drive owns,
// nor the protocol (P2.97) unless allowed.
bool Written(const SPrdPara_Entry& e) {
    return (e.libraryFlags & 1) == 0 && !(e.group == 2 && e.number == 97);
}

struct PrmDataSetDrive : prmtest::DriveTest {
    // A set read from entry 1, every writable parameter marked changed.
    std::unique_ptr<CPrmDataSet> ReadSet() {
        auto set = std::make_unique<CPrmDataSet>(0);
        EXPECT_EQ(RunUnderProgressDialog(*set, set->MakeReadJob(1, 1)), 0);
        return set;
    }
};

} // namespace

TEST_F(PrmDataSetDrive, ReadTakesTheDrivesValuesAndAnOldCancelDoesNotStopTheNext) {
    SetDriveValue(1, 1, 15, 37);
    auto owned = std::make_unique<CPrmDataSet>(0);
    CPrmDataSet& set = *owned;
    set.Record()->resultCode = cindral::kCancelled; // left by an earlier transfer
    set.Record()->progressTotal = 1;
    ASSERT_EQ(RunUnderProgressDialog(set, set.MakeReadJob(1, 1)), 0);
    EXPECT_EQ(set.GetEntryCount(), 171);
    EXPECT_EQ(+Param(set, 1, 15)->value, 37.0);
    EXPECT_FALSE(set.HasPendingEntries());
    ASSERT_NE(set.GetOptionList(), nullptr);
    EXPECT_LT(set.GetOptionList()[0].id, 0) << "the list has its end record";

    // Read mode 0 takes the values but keeps them waiting for the drive.
    ASSERT_EQ(set.SetValue(EntryNumber(set, 1, 16), 12.0), 0);
    ASSERT_EQ(RunUnderProgressDialog(set, set.MakeReadJob(1, 0)), 0);
    EXPECT_EQ(+Param(set, 1, 16)->changed, 1);
}

TEST_F(PrmDataSetDrive, DriveFallingSilentOrCancelMidReadLeavesTheSetAsItWas) {
    auto set = ReadSet();
    SetDriveValue(1, 1, 15, 33);
    SetDriveValue(1, 4, 1, 1);
    ASSERT_EQ(set->SetValue(EntryNumber(*set, 1, 16), 12.0), 0);
    const std::string before = Contents(*set);

    {
        HeldTransfer silence(*simulator, Touching(),
                             [&](CUieProgressDlg&) { simulator->SetOffline(1, true); });
        EXPECT_EQ(RunUnderProgressDialog(*set, set->MakeReadJob(1, 1)), cindral::kNoReply);
        EXPECT_TRUE(silence.Done());
    }
    EXPECT_TRUE(Contents(*set) == before) << "nothing was taken from a read that failed";
    EXPECT_EQ(+Param(*set, 1, 16)->changed, 1);
    simulator->SetOffline(1, false);

    {
        HeldTransfer cancel(*simulator, Touching(), [](CUieProgressDlg& dialog) {
            EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2")));
        });
        EXPECT_EQ(RunUnderProgressDialog(*set, set->MakeReadJob(1, 1)), cindral::kCancelled);
        EXPECT_TRUE(cancel.Done());
    }
    EXPECT_EQ(+set->Record()->resultCode, cindral::kCancelled);
    EXPECT_TRUE(Contents(*set) == before);

    // The cancel left in the set does not stop the next read.
    ASSERT_EQ(RunUnderProgressDialog(*set, set->MakeReadJob(1, 1)), 0);
    EXPECT_EQ(+Param(*set, 1, 15)->value, 33.0);
    EXPECT_EQ(+Param(*set, 4, 1)->value, 1.0);
}

TEST_F(PrmDataSetDrive, WriteCutShortReportsWhatReachedTheDrive) {
    auto set = ReadSet();
    ASSERT_EQ(set->SetValue(EntryNumber(*set, 1, 15), 20.0), 0);
    ASSERT_EQ(set->SetValue(EntryNumber(*set, 4, 1), 1.0), 0);

    const struct {
        const char* what;
        bool silence; // else the user cancels
        int result;
    } cases[] = {{"drive falls silent", true, cindral::kNoReply},
                 {"user cancels", false, cindral::kCancelled}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetDriveValue(1, 1, 15, 10);
        SetDriveValue(1, 4, 1, 0);
        for (int i = 1; i <= set->GetEntryCount(); ++i)
            set->GetEntry(i)->changed = Written(*set->GetEntry(i)) ? 1 : 0;
        {
            HeldTransfer cut(*simulator, Touching(), [&](CUieProgressDlg& dialog) {
                if (c.silence)
                    simulator->SetOffline(1, true);
                else
                    EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2")));
            });
            EXPECT_EQ(RunUnderProgressDialog(*set, set->MakeWriteJob(1, 2, 0, 0, 0)), c.result);
            EXPECT_TRUE(cut.Done());
        }
        simulator->SetOffline(1, false);

        int reached = 0, missed = 0;
        for (int i = 1; i <= set->GetEntryCount(); ++i) {
            const SPrdPara_Entry& e = *set->GetEntry(i);
            if (!Written(e))
                continue;
            if (e.writeStatus == 0) {
                ++reached;
                EXPECT_EQ(+e.changed, 0) << e.code;
            } else {
                ++missed;
                EXPECT_EQ(+e.writeStatus, c.result) << e.code;
                EXPECT_EQ(+e.changed, 1) << e.code << " still waits for the drive";
            }
        }
        EXPECT_GT(reached, 0);
        EXPECT_GT(missed, 0);
        EXPECT_EQ(+set->Record()->writtenCount, reached);
        EXPECT_TRUE(set->HasPendingEntries());
        EXPECT_EQ(DriveValue(1, 1, 15), 20) << "P1.15 was in the first block";
        EXPECT_EQ(DriveValue(1, 4, 1), 0) << "P4.01 never reached the drive";
    }

    // The write that follows sends what is left.
    ASSERT_EQ(RunUnderProgressDialog(*set, set->MakeWriteJob(1, 2, 0, 0, 0)), 0);
    EXPECT_EQ(DriveValue(1, 4, 1), 1);
    EXPECT_FALSE(set->HasPendingEntries());
}

TEST_F(PrmDataSetDrive, TheSetTakesNothingFromItsJobUntilItAdoptsIt) {
    auto set = ReadSet();
    SetDriveValue(1, 1, 15, 33);
    const std::string before = Contents(*set);
    const std::shared_ptr<CPrmTransferJob> job = set->MakeReadJob(1, 1);
    {
        CUieProgressDlg dialog(job);
        dialog.DoModal();
    }
    ASSERT_TRUE(job->IsFinished());
    ASSERT_EQ(job->Result(), 0);
    EXPECT_EQ(+cindral::EntryOf(&job->Record(), EntryNumber(*set, 1, 15))->value, 33.0);
    EXPECT_TRUE(Contents(*set) == before) << "the worker filled the job's copy only";

    EXPECT_EQ(set->AdoptTransfer(*job), 0);
    EXPECT_EQ(+Param(*set, 1, 15)->value, 33.0);
}

// A worker that cannot heed Cancel (its reply is held) is given up by the
// dialog: the set says the write was cancelled and takes nothing, not even
// once the worker has gone on to the end of its copy.
TEST_F(PrmDataSetDrive, AWriteTheDialogGivesUpNeverReachesTheSet) {
    auto set = ReadSet();
    ASSERT_EQ(set->SetValue(EntryNumber(*set, 1, 15), 20.0), 0);
    for (int i = 1; i <= set->GetEntryCount(); ++i)
        set->GetEntry(i)->changed = Written(*set->GetEntry(i)) ? 1 : 0;
    const std::string before = Contents(*set);

    CUieProgressDlg::SetTimingForTests({5, 10, 50});
    const drivecall::LinkSettings link = drivecall::GetLinkSettings();
    drivecall::LinkSettings patient = link;
    patient.timeoutMs = testsupport::kHungTestMs;
    drivecall::SetLinkSettings(patient);
    simulator->HoldReplyTo(Touching());
    const auto restore = qScopeGuard([&] {
        simulator->ReleaseHeldReply();
        drivecall::SetLinkSettings(link);
        CUieProgressDlg::JoinAbandonedWorkers();
    });
    bool cancelled = false;
    QTimer cancelWhenHeld;
    QObject::connect(&cancelWhenHeld, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CUieProgressDlg*>(QApplication::activeModalWidget());
        if (!dialog || !simulator->HoldingReply())
            return;
        cancelWhenHeld.stop();
        cancelled = ClickButton(*dialog, QStringLiteral("c2"));
    });
    cancelWhenHeld.start(1);

    const std::shared_ptr<CPrmTransferJob> job = set->MakeWriteJob(1, 2, 0, 0, 0);
    EXPECT_EQ(RunUnderProgressDialog(*set, job), cindral::kCancelled);
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(job->IsFinished()) << "the worker still waits for its reply";
    EXPECT_EQ(+set->Record()->resultCode, cindral::kCancelled);
    EXPECT_TRUE(Contents(*set) == before);

    simulator->ReleaseHeldReply();
    CUieProgressDlg::JoinAbandonedWorkers();
    ASSERT_TRUE(job->IsFinished());
    EXPECT_EQ(DriveValue(1, 1, 15), 20);
    EXPECT_EQ(+cindral::EntryOf(&job->Record(), EntryNumber(*set, 1, 15))->changed, 0)
        << "the job's copy knows P1.15 reached the drive";
    EXPECT_TRUE(Contents(*set) == before) << "what the worker wrote stayed in its copy";
}
