// The communication settings dialog: the port list, the record it stores,
// the connect targets, and the settings in effect for the nested dialogs.
#include "CommSetDlg.h"
#include "ConnectSetDlg.h"
#include "ConnectionCheck.h"
#include "ConnectionsFixture.h"
#include "ErrorTexts.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "ProtocolChgDlg.h"
#include "ResultCodes.h"
#include "SerialPortTable.h"
#include "TovrelApp.h"
#include "UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using testsupport::ClickButton;
using testsupport::MessageBoxRecorder;
using testsupport::TypeInto;

namespace {

// Two records are equal only if these seven fields all match. A field added to SCommSetting has to
// be added here as well, or the tests that compare records before and after would miss a change in
// it.
bool operator==(const SCommSetting& a, const SCommSetting& b) {
    return a.driveKind == b.driveKind && a.port == b.port && a.baudRateIndex == b.baudRateIndex &&
           a.parityIndex == b.parityIndex && a.responseTimeoutMs == b.responseTimeoutMs &&
           a.stopBitsIndex == b.stopBitsIndex && a.protocolIndex == b.protocolIndex;
}

// Reads the record through getCommSetting afresh on each call, so it shows what is stored at that
// moment and not what a dialog holds. A failed read is reported, but the test goes on with a
// default record.
SCommSetting Stored() {
    SCommSetting setting;
    EXPECT_EQ(getCommSetting(&setting), 0);
    return setting;
}

// The id has to be the object name of a combo box in the dialog. findChild gives null for any
// other name, and the callers use the result unchecked.
QComboBox* Box(QDialog& dialog, const char* id) {
    return dialog.findChild<QComboBox*>(QString::fromLatin1(id));
}

// Keeps the order of the box, so comparing the result checks order and duplicates as well as
// content.
QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Hands every dialog a port table with fixed content, so the expected list does not depend on the
// ports of the machine running the test.
struct CommSetDlgTest : ConnectionsFixture {
    void SetUp() override {
        ConnectionsFixture::SetUp();
        // The first entry is shown as "FTDI USB-RS485 Cable (ttyUSB0)", put together from its
        // fourth, third and first values. The second has no texts to show but its name.
        ports.ports = {{"ttyUSB0", "/dev/ttyUSB0", "USB-RS485 Cable", "FTDI", true},
                       {"ttyS4", "/dev/ttyS4", "", "", false}};
        ports.unopenable = {"/dev/ttyS4"}; // gone since the enumeration
    }
    // Tests that need another situation change this before they make the dialog, as the failed
    // enumeration does through its error member.
    SerialPortTable ports;
};

// The list has three entries: the simulator, the USB cable, and the stored port, which is not in
// the table and comes last. ttyS4 is listed in unopenable and so does not appear.
TEST_F(CommSetDlgTest, ThePortListOffersTheSimulatorTheFreePortsAndTheStoredPort) {
    MessageBoxRecorder boxes;
    CUieCommSetDlg dialog(nullptr, ports);
    QComboBox* box = Box(dialog, "c11002");
    const QString pty = QString::fromStdString(simulator->PortPath());
    EXPECT_EQ(Items(box), (QStringList{platform::resString(10432u) + " (builtin)",
                                       "FTDI USB-RS485 Cable (ttyUSB0)", pty}));
    EXPECT_EQ(box->currentIndex(), 2);
    EXPECT_EQ(dialog.SelectedPort(), pty);
    EXPECT_EQ(Box(dialog, "c11005")->currentText(), QStringLiteral("%1 [ms]").arg(kThreeAxesTimeoutMs));
    // A port that cannot be opened is left out silently; only a failed enumeration brings up a
    // message.
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(CommSetDlgTest, AFailedEnumerationIsReportedAndTheDialogCarriesOn) {
    ports.error = "the port list could not be read";
    MessageBoxRecorder boxes;
    CUieCommSetDlg dialog(nullptr, ports);
    // Has to stop the test on a wrong count, because the next line reads the first box.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "the port list could not be read");
    // With an error set, the USB cable of the fixture is not offered either, which leaves two
    // entries instead of three.
    EXPECT_EQ(Box(dialog, "c11002")->count(), 2); // the simulator and the stored port
}

// Moves each control away from a known place, presses OK and compares the stored record as a
// whole.
TEST_F(CommSetDlgTest, OkStoresTheChosenSettingsAndTheCheckSwitch) {
    MessageBoxRecorder boxes;
    // The switch is read rather than assumed. The test flips whatever it finds, and the old value
    // is needed again at the end to put it back.
    const int checkBefore = COncConnectionCheckManager().IsEnabled();
    CUieCommSetDlg dialog(nullptr, ports);
    Box(dialog, "c11002")->setCurrentIndex(0);
    Box(dialog, "c11003")->setCurrentIndex(1);
    Box(dialog, "c11004")->setCurrentIndex(2);
    // Chosen by its text, so the test does not depend on the item's place in the list. The text
    // has to match exactly: findText gives -1 otherwise, which would clear the selection.
    Box(dialog, "c11005")->setCurrentIndex(Box(dialog, "c11005")->findText("500 [ms]"));
    Box(dialog, "c11006")->setCurrentIndex(1);
    Box(dialog, "c11011")->setCurrentIndex(1);
    auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("c11922"));
    EXPECT_EQ(check->isChecked(), checkBefore != 0);
    check->setChecked(checkBefore == 0);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // driveKind keeps its default here, so the comparison also requires the stored record to have
    // the default one.
    SCommSetting expected;
    // The item at index 0 reads as a resource text followed by "(builtin)", but only the bare word
    // is stored.
    expected.port = "builtin";
    expected.baudRateIndex = 1;
    expected.parityIndex = 2;
    expected.responseTimeoutMs = 500;
    expected.stopBitsIndex = 1;
    expected.protocolIndex = 1;
    EXPECT_TRUE(Stored() == expected);
    EXPECT_EQ(COncConnectionCheckManager().IsEnabled() != 0, checkBefore == 0);
    // The switch is not part of the SCommSetting record, so it is put back separately.
    COncConnectionCheckManager().SetEnabled(checkBefore, false);
}

TEST_F(CommSetDlgTest, SwitchingTheMainWindowsCheckOffSaysSo) {
    // Written before InitInstance, so the program starts with the check switched on and the dialog
    // opens with its box ticked.
    folder.WriteFile("BrenloSRV.ini",
                     "[FileSerive]\nInitialDialog=0\n[Connect]\nConnectionCheck=1\nC_CheckInterval=60000\n");
    ASSERT_TRUE(theApp.InitInstance({}));
    CMainFrame* frame = theApp.GetMainWnd();
    {
        // The dialog is on the stack but has the frame as its parent. The block ends its life
        // before ExitInstance, so the frame can never go first and delete it as its child.
        MessageBoxRecorder boxes;
        CUieCommSetDlg dialog(frame, ports);
        auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("c11922"));
        EXPECT_TRUE(check->isChecked());
        check->setChecked(false);
        ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(11800u));
        // Both places have to agree: the check running in the frame, and the stored switch that a
        // new manager reads on the next line.
        EXPECT_EQ(frame->ConnectionCheck().Settings().IsEnabled(), 0);
        EXPECT_EQ(COncConnectionCheckManager().IsEnabled(), 0); // stored in the main file
    }
    theApp.ExitInstance();
}

// Compares the whole record, so a refused port has to hold back the other fields too, such as the
// time-out chosen below.
TEST_F(CommSetDlgTest, APortThatIsNoDeviceIsRefusedAndNothingStored) {
    const SCommSetting before = Stored();
    MessageBoxRecorder boxes;
    CUieCommSetDlg dialog(nullptr, ports);
    TypeInto(*Box(dialog, "c11002")->lineEdit(), QStringLiteral("COM3"));
    Box(dialog, "c11005")->setCurrentIndex(0);
    ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    // The refusal leaves the dialog unaccepted, so the user can correct the port.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10435u));
    EXPECT_TRUE(Stored() == before);
}

// ttyUSB7 is not in the port table, so a typed device path is taken without being one of the
// listed ports.
TEST_F(CommSetDlgTest, ATypedDevicePathIsStored) {
    MessageBoxRecorder boxes;
    CUieCommSetDlg dialog(nullptr, ports);
    TypeInto(*Box(dialog, "c11002")->lineEdit(), QStringLiteral("/dev/ttyUSB7"));
    ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored().port, "/dev/ttyUSB7");
}

// Before it opens a nested dialog, the dialog stores its edited values, so the nested one works
// with them; once that closes, the earlier record is stored again. The test looks at the record at
// both moments.
TEST_F(CommSetDlgTest, NestedDialogsRunWithTheEditedSettingsWhichThenGiveWay) {
    const SCommSetting before = Stored();
    MessageBoxRecorder boxes;
    CUieCommSetDlg dialog(nullptr, ports);
    Box(dialog, "c11002")->setCurrentIndex(0);
    Box(dialog, "c11005")->setCurrentIndex(Box(dialog, "c11005")->findText("1000 [ms]"));
    // The dialog class is a template argument of WhenShown, so a loop cannot vary it directly.
    // Each row wraps the call for its own class and takes the check to run while that dialog is
    // up.
    const struct {
        const char* button;
        std::function<void(std::function<void()>)> whenShown;
    } nested[] = {
        {"c2763",
         [this](std::function<void()> check) {
             WhenShown<CConnectSetDlg>([check](QDialog& d) {
                 check();
                 EXPECT_TRUE(ClickButton(d, QStringLiteral("c2")));
             });
         }},
        {"c3005",
         [this](std::function<void()> check) {
             WhenShown<CProtocolChgDlg>([check](QDialog& d) {
                 check();
                 EXPECT_TRUE(ClickButton(d, QStringLiteral("c2")));
             });
         }},
    };
    for (const auto& n : nested) {
        SCOPED_TRACE(n.button);
        SCommSetting during;
        // Tells a nested dialog that never opened from one that ran with wrong settings.
        bool shown = false;
        // Queued before the click, because the click returns only after the nested dialog has
        // closed. That also keeps the captured locals alive for as long as they are used.
        n.whenShown([&] {
            during = Stored();
            shown = true;
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(n.button)), Qt::LeftButton);
        ASSERT_TRUE(shown);
        EXPECT_EQ(during.port, "builtin");
        EXPECT_EQ(during.responseTimeoutMs, 1000);
        EXPECT_TRUE(Stored() == before);
    }
    // Cancelling the outer dialog must not store the edited values either.
    ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c2")));
    EXPECT_TRUE(Stored() == before);
}

TEST_F(CommSetDlgTest, ARestoreThatCannotBeStoredAfterANestedDialogIsReported) {
    MessageBoxRecorder boxes;
    CUieCommSetDlg dialog(nullptr, ports);
    Box(dialog, "c11005")->setCurrentIndex(Box(dialog, "c11005")->findText("200 [ms]"));
    // While the nested dialog is up, the settings file turns into a folder,
    // which no save can replace.
    const std::filesystem::path settings = folder.FilePath("Cindral.ini");
    bool blocked = false;
    WhenShown<CConnectSetDlg>([&](QDialog& d) {
        // remove gives false if there was no file, so blocked is true only if a settings file
        // existed and a folder now stands in its place.
        blocked = std::filesystem::remove(settings) && std::filesystem::create_directory(settings);
        d.reject();
    });
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c2763")), Qt::LeftButton);
    ASSERT_TRUE(blocked);
    // Taken away before the remaining checks, so a failed assertion below cannot leave the folder
    // behind.
    std::filesystem::remove(settings);
    // A single box means that storing the edited settings went through and only the restore
    // afterwards failed.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              QString::fromStdString(cindral::ErrorText(cindral::kSettingsNotWritten, false)));
    dialog.reject();
}

TEST_F(CommSetDlgTest, AnUnlistedStoredTimeOutShowsAsTheFirstItemAndIsKeptUntilOk) {
    // A settings file written by hand or by another version.
    folder.WriteFile("Cindral.ini",
                     "[CommSetting]\nPort=" + simulator->PortPath() + "\nResponseTimeout=250\n");
    MessageBoxRecorder boxes;
    CUieCommSetDlg dialog(nullptr, ports);
    EXPECT_EQ(Box(dialog, "c11005")->currentText(), "200 [ms]");

    int during = 0;
    WhenShown<CConnectSetDlg>([&](QDialog& d) {
        during = Stored().responseTimeoutMs;
        EXPECT_TRUE(ClickButton(d, QStringLiteral("c2")));
    });
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c2763")), Qt::LeftButton);
    // The nested dialog gets the 200 that the box shows, not the 250 from the file.
    EXPECT_EQ(during, 200);
    EXPECT_EQ(Stored().responseTimeoutMs, 250) << "the stored value is back after the nested dialog";

    // Only OK turns the shown 200 into the stored value; the port, which was not touched, stays as
    // it was.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored().responseTimeoutMs, 200);
    EXPECT_EQ(Stored().port, simulator->PortPath());
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The key that holds the count is literally named "ConnectTarget%d". Without it one target is
// read, a negative count gives none, and a count of 2000000000 is cut to kMaxConnectTargets. A
// target without a key of its own shows as an empty item.
TEST_F(CommSetDlgTest, ConnectTargetsComeFromTheMainFileHeldToASaneCount) {
    struct Case {
        const char* ini;
        QStringList items;
    };
    const Case cases[] = {
        {"[CommSetting]\nConnectTarget0=RS-485\n", {"RS-485"}}, // no count: one target
        {"[CommSetting]\nConnectTarget%d=3\nConnectTarget0=A\nConnectTarget2=C\n", {"A", "", "C"}},
        {"[CommSetting]\nConnectTarget%d=-4\nConnectTarget0=A\n", {}},
        {"[CommSetting]\nConnectTarget%d=2000000000\n",
         QStringList(CUieCommSetDlg::kMaxConnectTargets, QString())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // Rewritten before each dialog is made, since the dialog fills its target list on
        // construction.
        folder.WriteFile("BrenloSRV.ini", c.ini);
        MessageBoxRecorder boxes;
        CUieCommSetDlg dialog(nullptr, ports);
        QComboBox* targets = Box(dialog, "c11030");
        EXPECT_EQ(Items(targets), c.items);
        // A combo box without items has the current index -1.
        EXPECT_EQ(targets->currentIndex(), c.items.isEmpty() ? -1 : 0);
    }
}

} // namespace
