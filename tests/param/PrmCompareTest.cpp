// The parameter compare, end to end: the compare command of the editor, its
// source dialog, the result window and the tabbed compare page, against parameter files written by
// our library and against the drive simulator on a pseudo-terminal, with
// mbpoll changing the drive's registers as an independent master.
#include "CheckedFormat.h"
#include "ChildFrame.h"
#include "ConfigFiles.h"
#include "DocTemplate.h"
#include "FileDialog.h"
#include "FlexGrid.h"
#include "FpdBytes.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "MbpollRun.h"
#include "OkCancelPage.h"
#include "PdfTools.h"
#include "PrintDialogScope.h"
#include "PrintDialogs.h"
#include "PrmChartEditPage.h"
#include "PrmCompDlg.h"
#include "PrmDocTemplate.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"
#include "PrmEditorTest.h"
#include "PrmInfoDlg.h"
#include "PrmTestSupport.h"
#include "UieCmpExecDlg.h"
#include "UieCmpExecPrint.h"
#include "UieCmpPage.h"
#include "UieFileCmpPage.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <fstream>
#include <functional>
#include <set>
#include <vector>

using prmtest::Address;
using prmtest::EntryNumber;
using prmtest::OnModal;
using prmtest::Param;
using testsupport::ClickButton;
using testsupport::MessageBoxRecorder;
using testsupport::TypeInto;

namespace {

constexpr int kCompare = CPrmChartHost::kCompare;

QString Text(unsigned id) {
    return platform::resString(id);
}

// The bytes of the set's entries: what a compare must never change.
std::string EntryBytes(const CPrmDataSet& set) {
    return std::string(reinterpret_cast<const char*>(set.Record()->entries), sizeof set.Record()->entries);
}

struct PrmCompare : prmtest::EditorTest {
    std::unique_ptr<MessageBoxRecorder> boxes;

    void SetUp() override {
        prmtest::EditorTest::SetUp();
        theApp.SetInfoWindowKind(MakePrmInfoWindowKind());
        ASSERT_NO_FATAL_FAILURE(StartEditor());
        // Start-up takes the levels from the configuration: every level here.
        g_bParaAuthority1 = true;
        g_bParaAuthority2 = true;
        ASSERT_NO_FATAL_FAILURE(OpenNewDoc());
        ASSERT_EQ(view->GetConnectionEntry(), 1);
        boxes = std::make_unique<MessageBoxRecorder>();
    }
    void TearDown() override {
        boxes.reset();
        prmtest::EditorTest::TearDown();
    }

    // A parameter file of the document's set, edited by `edit` first.
    QString WriteFile(const std::string& name, const std::function<void(CPrmDataSet&)>& edit = {},
                      int kind = 0) {
        auto set = std::make_unique<CPrmDataSet>(kind);
        if (kind == Set().GetKind())
            set->CopyFrom(Set().Record());
        else
            EXPECT_EQ(set->NewDefaultSet(0), 0);
        if (edit)
            edit(*set);
        const QString path = QString::fromStdString(folder.FilePath(name));
        EXPECT_EQ(set->SaveToFile(path), 0);
        return path;
    }

    // A parameter file of the document's set with other values in `entries`.
    QString WriteChangedFile(const std::string& name, const std::vector<int>& entries) {
        return WriteFile(name, [&entries](CPrmDataSet& set) {
            for (const int e : entries)
                ASSERT_EQ(set.SetValue(e, OtherValue(*set.GetEntry(e))), 0);
        });
    }

    // Entries a compare may list (level 0 or 1, defined, a range to move in),
    // spread over the set; entry numbers.
    std::vector<int> ChangeableEntries(int count, int level = 1) {
        std::vector<int> found;
        for (int i = 20; i <= Set().GetEntryCount() && static_cast<int>(found.size()) < count; i += 3) {
            const SPrdPara_Entry& e = *Set().GetEntry(i);
            if (e.accessLevel == level && e.flags != 0 && e.maximum - e.minimum >= 2)
                found.push_back(i);
        }
        EXPECT_EQ(static_cast<int>(found.size()), count);
        return found;
    }
    // Another value within the entry's range.
    static double OtherValue(const SPrdPara_Entry& e) {
        return e.value + 1 <= e.maximum ? e.value + 1 : e.value - 1;
    }

    QList<CUieCmpExecDlg*> ResultWindows() const {
        return view->Frame()->findChildren<CUieCmpExecDlg*>(Qt::FindDirectChildrenOnly);
    }
    // Runs the compare command from the Parameter menu and chooses the file
    // `path` (typed into the path field) or, with an empty path, the drive.
    // Returns the result window the command made, or null.
    CUieCmpExecDlg* Compare(const QString& path) {
        const QList<CUieCmpExecDlg*> before = ResultWindows();
        OnModal<CPrmCompDlg> choose([&path](CPrmCompDlg& dialog) {
            auto* file = dialog.findChild<QRadioButton*>(QStringLiteral("c2632"));
            auto* browse = dialog.findChild<QPushButton*>(QStringLiteral("c2377"));
            EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("c2631"))->isChecked());
            EXPECT_FALSE(browse->isEnabled());
            if (!path.isEmpty()) {
                // On its round button, left of the text.
                QTest::mouseClick(file, Qt::LeftButton, {}, QPoint(6, file->height() / 2));
                EXPECT_TRUE(file->isChecked());
                EXPECT_TRUE(browse->isEnabled());
                auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("c2820"));
                if (QString::fromLatin1(path.toLatin1()) == path) {
                    TypeInto(*edit, path);
                } else {
                    // Keys type ASCII only: other names are browsed to.
                    platform::FileDialogAnswerer previous = platform::setFileDialogAnswerer(
                        [&path](const platform::FileDialogRequest&) { return path; });
                    QTest::mouseClick(browse, Qt::LeftButton);
                    platform::setFileDialogAnswerer(previous);
                    EXPECT_EQ(edit->text(), path);
                }
            }
            EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
        });
        EXPECT_TRUE(testsupport::RunCommand(*theApp.GetMainWnd(), kCompare));
        EXPECT_TRUE(choose.Done());
        for (CUieCmpExecDlg* window : ResultWindows())
            if (!before.contains(window))
                return window;
        return nullptr;
    }

    static QTreeWidget* List(CUieCmpExecDlg& window) {
        return window.findChild<QTreeWidget*>(QStringLiteral("c11029"));
    }
    // The entry numbers the window lists, in order.
    static std::vector<int> Listed(CUieCmpExecDlg& window) {
        std::vector<int> entries;
        QTreeWidget* list = List(window);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            entries.push_back(list->topLevelItem(i)->data(0, Qt::UserRole).toInt());
        return entries;
    }
    // Clicks the chart page's "Compare Result" node as a person does.
    void ClickCompareNode() {
        CPrmChartEditPage* chart = view->ChartPage();
        QTreeWidgetItem* node = nullptr;
        for (int i = 0; i < CPrmChartEditPage::kTreeItems && !node; ++i)
            if (chart->TreeItem(i) && chart->TreeItem(i)->text(0) == Text(28064))
                node = chart->TreeItem(i);
        ASSERT_NE(node, nullptr);
        theApp.GetMainWnd()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart, testsupport::kHungTestMs));
        chart->Tree()->scrollToItem(node);
        QTest::mouseClick(chart->Tree()->viewport(), Qt::LeftButton, {},
                          chart->Tree()->visualItemRect(node).center());
        ASSERT_EQ(chart->Tree()->currentItem(), node);
    }
    // The rows (entry numbers) the chart page shows.
    std::vector<int> ChartRows() const {
        const CUieFlexGrid* grid = view->ChartPage()->Grid();
        std::vector<int> shown;
        for (int r = 1; r < grid->GetRows(); ++r)
            if (grid->GetRowHeight(r) > 0)
                shown.push_back(r);
        return shown;
    }
    QStringList BoxTexts() const {
        QStringList texts;
        for (const auto& box : boxes->Boxes())
            texts << box.text;
        return texts;
    }
};

} // namespace

TEST_F(PrmCompare, IdenticalFileListsNothing) {
    const QString path = WriteFile("same.FPD");
    CUieCmpExecDlg* window = Compare(path);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Listed(*window).empty());
    EXPECT_TRUE(List(*window)->isVisible());
    EXPECT_FALSE(window->findChild<QProgressBar*>(QStringLiteral("c11020"))->isVisible());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("c11010"))->text(),
              platform::checkedFormat(Text(15469), {platform::FormatArg::integer(0)}));
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("c11019"))->text().contains(path));
    EXPECT_EQ(window->GetRowsWritten(), Set().GetEntryCount());
    int same = 0;
    for (int r = 0; r < window->GetRowsWritten(); ++r) {
        const int result = view->GetRowTable()[r].result;
        EXPECT_TRUE(result == 0 || result == 1) << r;
        same += result == 1;
    }
    EXPECT_GT(same, Set().GetEntryCount() / 2);
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('|')).toStdString();
    // The file's path and the file's information text are the document's partner names.
    EXPECT_EQ(QString::fromUtf8(Set().Record()->secondName), path);
    EXPECT_NE(
        QString::fromUtf8(Set().Record()->setName, static_cast<int>(strnlen(Set().Record()->setName, 50))),
        QString());
}

// Changed values are listed by entry number, with both value texts; the
// list drives the information window by mouse and by keys.
TEST_F(PrmCompare, ChangedValuesAreListedAndPointTheInformationWindowAtTheirEntry) {
    const std::vector<int> changed = ChangeableEntries(3);
    ASSERT_EQ(changed.size(), 3u);
    const QString path = WriteChangedFile("changed.FPD", changed);
    CUieCmpExecDlg* window = Compare(path);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Listed(*window), changed);
    QTreeWidget* list = List(*window);
    for (int row = 0; row < 3; ++row) {
        const SPrdPara_Entry& e = *Set().GetEntry(changed[static_cast<std::size_t>(row)]);
        const QTreeWidgetItem* item = list->topLevelItem(row);
        EXPECT_TRUE(item->text(0).endsWith(QStringLiteral(": ") + QString::fromUtf8(e.name)))
            << item->text(0).toStdString();
        EXPECT_EQ(item->text(1), CPrmDataSet::FormatEntryField(e, CPrmDataSet::kValueField));
        EXPECT_NE(item->text(2), item->text(1));
        EXPECT_FALSE(item->text(1).endsWith(QLatin1Char(' ')));
        EXPECT_EQ(view->GetRowTable()[changed[static_cast<std::size_t>(row)] - 1].result, 2);
    }
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("c11010"))->text(),
              platform::checkedFormat(Text(15469), {platform::FormatArg::integer(3)}));

    ASSERT_TRUE(g_pPrmInfoDlg);
    ASSERT_TRUE(testsupport::BringToFront(*window));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(list));
    // The first row is the current one; Down moves to the second.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(g_pPrmInfoDlg->GetEntryIndex(), changed[1]);
    EXPECT_EQ(g_pPrmInfoDlg->GetDataSet(), &Set());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(2)).center());
    EXPECT_EQ(g_pPrmInfoDlg->GetEntryIndex(), changed[2]);

    // The print text of a listed row.
    char line[256];
    ASSERT_EQ(window->FormatResultLine(0, line, sizeof line), 1);
    EXPECT_FALSE(QString::fromUtf8(line).contains(QLatin1Char(':')));
    EXPECT_EQ(window->FormatResultLine(3, line, sizeof line), 0);
    char tiny[4];
    ASSERT_EQ(window->FormatResultLine(1, tiny, sizeof tiny), 1);
    EXPECT_EQ(std::strlen(tiny), 3u);

    // The chart page's compare view shows those rows with the other value.
    ASSERT_NO_FATAL_FAILURE(ClickCompareNode());
    CPrmChartEditPage* chart = view->ChartPage();
    EXPECT_EQ(ChartRows(), changed);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(chart->Grid()->GetTextMatrix(changed[static_cast<std::size_t>(row)], 5),
                  list->topLevelItem(row)->text(2));
}

// The window's report prints every listed row once, in list order, over as
// many pages as the paper needs, and starts from the first row on every job.
TEST_F(PrmCompare, TheReportPrintsTheListedRowsInOrder) {
    const std::vector<int> changed = ChangeableEntries(12);
    ASSERT_EQ(changed.size(), 12u);
    const QString path = WriteChangedFile("report.FPD", changed);
    CUieCmpExecDlg* window = Compare(path);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Listed(*window), changed);
    CUieCmpExecPrint* report = window->GetPrint();
    ASSERT_NE(report, nullptr);

    const auto simplified = [](const QString& text) { return text.simplified(); };
    QStringList rows;
    for (int row = 0; row < window->GetListedCount(); ++row) {
        char line[1000];
        ASSERT_EQ(window->FormatResultLine(row, line, sizeof line), 1);
        rows << simplified(QString::fromUtf8(line));
    }

    testsupport::PrintDialogScope dialogs;
    QTemporaryDir pdfs;
    ASSERT_TRUE(pdfs.isValid());
    // A full-width page low enough for a second page.
    const QPageSize paper(QSizeF(210, 80), QPageSize::Millimeter);
    const int listed = window->GetListedCount();
    for (const char* name : {"first.pdf", "again.pdf"}) {
        platform::SuppliedPrinter printer;
        printer.pdfPath = pdfs.filePath(name);
        printer.pageSize = paper;
        platform::setPrintDialogAnswerer(platform::supplyPrinter(printer));
        ASSERT_EQ(report->Print(window, "COMPARE", "DOCUMENT", "OTHER", "", "CAPTION", listed, 5), 1) << name;
        EXPECT_TRUE(window->isEnabled());

        const DbgPrintLayout& layout = report->Layout();
        ASSERT_LT(layout.F, listed) << "the rows must need a second page";
        EXPECT_EQ(layout.P, 1 + (listed - layout.F + layout.O - 1) / layout.O);
        ASSERT_EQ(testsupport::PdfPageCount(printer.pdfPath), layout.P) << name;
        QString text;
        for (int page = 1; page <= layout.P; ++page)
            text += testsupport::PdfPageText(printer.pdfPath, page) + QLatin1Char('\n');
        text = simplified(text);
        qsizetype from = 0;
        for (const QString& row : rows) {
            const qsizetype at = text.indexOf(row, from);
            ASSERT_GE(at, 0) << name << ": " << row.toStdString() << " missing or out of order";
            EXPECT_EQ(text.indexOf(row, at + row.size()), -1)
                << name << ": " << row.toStdString() << " twice";
            from = at + row.size();
        }
    }

    // A cancelled print dialog prints nothing.
    platform::setPrintDialogAnswerer(platform::cancelPrintDialogs());
    EXPECT_EQ(report->Print(window, "COMPARE", nullptr, nullptr, nullptr, nullptr, listed, 0), 0);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(QDir(pdfs.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"again.pdf", "first.pdf"}));
}

// A level-2 entry takes part only with level 2 granted.
TEST_F(PrmCompare, ALevelTwoEntryIsListedOnlyWithLevelTwo) {
    const std::vector<int> hidden = ChangeableEntries(1, 2);
    ASSERT_EQ(hidden.size(), 1u);
    const QString path = WriteFile("level2.FPD", [&](CPrmDataSet& set) {
        set.GetEntry(hidden[0])->value = OtherValue(*set.GetEntry(hidden[0]));
    });
    g_bParaAuthority2 = false;
    CUieCmpExecDlg* without = Compare(path);
    ASSERT_NE(without, nullptr);
    EXPECT_TRUE(Listed(*without).empty());
    EXPECT_EQ(view->GetRowTable()[hidden[0] - 1].result, 0);
    g_bParaAuthority2 = true;
    CUieCmpExecDlg* with = Compare(path);
    ASSERT_NE(with, nullptr);
    EXPECT_EQ(Listed(*with), hidden);
    EXPECT_EQ(ResultWindows().size(), 2) << "each compare keeps the earlier window";
}

// A file of another series: Cancel on the question leaves everything as it
// was; OK compares the parameters of the same code.
TEST_F(PrmCompare, AFileOfAnotherKindIsComparedByCodeOnlyWhenTheUserAgrees) {
    const std::vector<int> changed = ChangeableEntries(1);
    const QString sameKind = WriteFile("one.FPD", [&](CPrmDataSet& set) {
        ASSERT_EQ(set.SetValue(changed[0], OtherValue(*set.GetEntry(changed[0]))), 0);
    });
    ASSERT_NE(Compare(sameKind), nullptr);
    const QString otherKind = WriteFile("series1.FPD", {}, 1);

    boxes->QueueAnswer(QMessageBox::Cancel);
    EXPECT_EQ(Compare(otherKind), nullptr);
    ASSERT_EQ(BoxTexts(), QStringList{Text(43336)});
    EXPECT_EQ(view->GetRowTable()[changed[0] - 1].result, 2) << "the table keeps the previous results";
    EXPECT_EQ(ResultWindows().size(), 1);

    // OK: each listed entry differs from the other set's entry of its code.
    auto other = std::make_unique<CPrmDataSet>(1);
    ASSERT_EQ(other->LoadFromFile(otherKind), 0);
    std::map<std::string, const SPrdPara_Entry*> byCode;
    for (int i = 1; i <= other->GetEntryCount(); ++i)
        byCode[other->GetEntry(i)->code] = other->GetEntry(i);
    std::vector<int> expected;
    int shiftedCodes = 0;
    for (int i = 1; i <= Set().GetEntryCount(); ++i) {
        const SPrdPara_Entry& mine = *Set().GetEntry(i);
        const auto match = byCode.find(mine.code);
        if (match == byCode.end())
            continue;
        shiftedCodes += match->second != other->GetEntry(i);
        if (CPrmDataSet::CompareEntries(mine, *match->second, nullptr, nullptr) == CPrmDataSet::kDifferent)
            expected.push_back(i);
    }
    ASSERT_GT(shiftedCodes, 0) << "the two models must hold some codes at other positions";
    CUieCmpExecDlg* window = Compare(otherKind);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Listed(*window), expected);
    EXPECT_EQ(BoxTexts(), (QStringList{Text(43336), Text(43336)}));
}

// Files that cannot be compared: a message, no window shown, the set's
// entries untouched.
TEST_F(PrmCompare, FilesThatCannotBeComparedGiveTheirMessage) {
    const QString good = WriteFile("good.FPD");
    const std::string bytes = testsupport::ReadFile(good.toStdString());
    const auto write = [this](const std::string& name, const std::string& content) {
        folder.WriteFile(name, content);
        return QString::fromStdString(folder.FilePath(name));
    };
    std::string wrongMagic = bytes;
    wrongMagic[0] = 'X';
    std::string unknownModel = bytes;
    testsupport::PutFpdU32(unknownModel, 20, 9999);
    const struct {
        const char* what;
        QString path;
        unsigned message;
    } cases[] = {
        {"missing", QString::fromStdString(folder.FilePath("missing.FPD")), 14189},
        {"truncated", write("truncated.FPD", bytes.substr(0, bytes.size() / 2)), 15387},
        {"wrong magic", write("magic.FPD", wrongMagic), 15387},
        {"unknown model", write("model.FPD", testsupport::ResealedFpd(unknownModel)), 15387},
    };
    const std::string entries = EntryBytes(Set());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.reset(); // one recorder at a time
        boxes = std::make_unique<MessageBoxRecorder>();
        CUieCmpExecDlg* window = Compare(c.path);
        EXPECT_EQ(BoxTexts(), QStringList{Text(c.message)});
        EXPECT_TRUE(window == nullptr || !window->isVisible());
        EXPECT_EQ(EntryBytes(Set()), entries);
    }
}

TEST_F(PrmCompare, BrowsingTakesOnlyParameterFiles) {
    const QString fpd = WriteFile("browsed.fpd");
    QStringList filters;
    int asked = 0;
    platform::FileDialogAnswerer previous =
        platform::setFileDialogAnswerer([&](const platform::FileDialogRequest& request) {
            filters << request.filter;
            return ++asked == 1 ? QString::fromStdString(folder.FilePath("notes.txt")) : fpd;
        });
    OnModal<CPrmCompDlg> browse([&](CPrmCompDlg& dialog) {
        ASSERT_TRUE(testsupport::BringToFront(dialog)); // the desktop would; offscreen the test does
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        // A mnemonic clicks its button after the button's press animation.
        auto* file = dialog.findChild<QRadioButton*>(QStringLiteral("c2632"));
        EXPECT_TRUE(QTest::qWaitFor([file] { return file->isChecked(); }, testsupport::kHungTestMs));
        auto* button = dialog.findChild<QPushButton*>(QStringLiteral("c2377"));
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("c2820"));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(edit->text(), QString()) << "another extension changes nothing";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return edit->text() == fpd; }, testsupport::kHungTestMs));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(testsupport::RunCommand(*theApp.GetMainWnd(), kCompare));
    platform::setFileDialogAnswerer(previous);
    EXPECT_TRUE(browse.Done());
    // Parameter files only, named in the program's language.
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Parameter files (*.FPD)|*.FPD||"),
                                    QStringLiteral("Parameter files (*.FPD)|*.FPD||")}));
    EXPECT_EQ(BoxTexts(), QStringList{Text(14188)});
    ASSERT_EQ(ResultWindows().size(), 1);
    EXPECT_TRUE(ResultWindows().front()->isVisible());
}

TEST_F(PrmCompare, TheChartPageButtonStartsTheCompare) {
    bool shown = false;
    OnModal<CPrmCompDlg> cancel([&](CPrmCompDlg& dialog) {
        shown = true;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    auto* button = view->ChartPage()->findChild<QPushButton*>(QStringLiteral("c11009"));
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ResultWindows().isEmpty());
}

TEST_F(PrmCompare, ClosingTheDocumentWindowClosesItsResultWindows) {
    const QString path = WriteFile("close.FPD");
    QPointer<CUieCmpExecDlg> first = Compare(path);
    QPointer<CUieCmpExecDlg> second = Compare(path);
    ASSERT_TRUE(first && second);
    doc->OnCloseDocument();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first && !second; }, testsupport::kHungTestMs));
}

// The drive: a register changed by mbpoll is the one difference; "Compare
// again" reads the drive again.
TEST_F(PrmCompare, TheDriveComparesWhatMbpollChangedAndAgainAfterAnotherChange) {
    const std::vector<int> entries = ChangeableEntries(2);
    ASSERT_EQ(entries.size(), 2u);
    const auto mbpollChange = [this](int entry) {
        const SPrdPara_Entry& e = *Set().GetEntry(entry);
        const std::int32_t raw = DriveValue(1, e.group, e.number) + 1;
        const linktest::MbpollRun run = linktest::Mbpoll(
            simulator->PortPath(), "-a 1 -t 4:int -B -r " + std::to_string(Address(e.group, e.number)),
            std::to_string(raw));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(DriveValue(1, e.group, e.number), raw);
    };
    ASSERT_NO_FATAL_FAILURE(mbpollChange(entries[0]));
    CUieCmpExecDlg* window = Compare(QString());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Listed(*window), std::vector<int>{entries[0]});
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('|')).toStdString();

    ASSERT_NO_FATAL_FAILURE(mbpollChange(entries[1]));
    ASSERT_TRUE(ClickButton(*window, QStringLiteral("c10004")));
    EXPECT_EQ(Listed(*window), entries);
}

TEST_F(PrmCompare, ADriveLackingAParameterStillCompares) {
    const std::vector<int> entries = ChangeableEntries(2);
    const SPrdPara_Entry& lacking = *Set().GetEntry(entries[0]);
    const SPrdPara_Entry& changed = *Set().GetEntry(entries[1]);
    ASSERT_TRUE(simulator->LackParam(1, lacking.group, lacking.number, true));
    SetDriveValue(1, changed.group, changed.number, DriveValue(1, changed.group, changed.number) + 1);
    CUieCmpExecDlg* window = Compare(QString());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Listed(*window), std::vector<int>{entries[1]});
}

TEST_F(PrmCompare, AFailingBulkReadGivesItsMessageAndNoWindow) {
    const std::string entries = EntryBytes(Set());
    // The line goes quiet once the read's progress dialog is up, after the ROM check.
    OnModal<CUieProgressDlg> quiet([this](CUieProgressDlg&) {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no wait cursor over the dialog";
        simulator->DropReplies(100000);
    });
    CUieCmpExecDlg* window = Compare(QString());
    EXPECT_TRUE(quiet.Done());
    EXPECT_EQ(BoxTexts(), QStringList{Text(15388)});
    EXPECT_TRUE(window == nullptr || !window->isVisible());
    EXPECT_EQ(EntryBytes(Set()), entries);
}

TEST_F(PrmCompare, TheResultWindowSpeaksChineseWithAChinesePack) {
    testsupport::UseChinesePack();
    prmtest::EnglishPack chinese; // the pack of the folder chosen above
    const QString path = WriteFile("chs.FPD");
    CUieCmpExecDlg* window = Compare(path);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("比较参数"));
    QTreeWidgetItem* header = List(*window)->headerItem();
    EXPECT_EQ(header->text(0), QStringLiteral("参数"));
    EXPECT_EQ(header->text(1), QStringLiteral("本参数组"));
    EXPECT_EQ(header->text(2), QStringLiteral("比较对象"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("c11010"))->text(),
              QStringLiteral("共有 0 个参数不同。"));
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("c10004"))->text(),
              QStringLiteral("再次比较(&A)"));
}

// With the compare node chosen, every compare shows its own rows there: a
// new compare with another file, and "Compare again" after the file changed.
TEST_F(PrmCompare, TheCompareNodeShowsTheRowsOfEachNewCompare) {
    const std::vector<int> entries = ChangeableEntries(3);
    ASSERT_EQ(entries.size(), 3u);
    ASSERT_NO_FATAL_FAILURE(ClickCompareNode());
    EXPECT_TRUE(ChartRows().empty());

    CUieCmpExecDlg* first = Compare(WriteChangedFile("first.FPD", {entries[0]}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ChartRows(), std::vector<int>{entries[0]});

    const QString second = WriteChangedFile("second.FPD", {entries[1], entries[2]});
    CUieCmpExecDlg* window = Compare(second);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ChartRows(), (std::vector<int>{entries[1], entries[2]}));

    ASSERT_EQ(WriteChangedFile("second.FPD", {entries[0], entries[2]}), second);
    ASSERT_TRUE(ClickButton(*window, QStringLiteral("c10004")));
    EXPECT_EQ(Listed(*window), (std::vector<int>{entries[0], entries[2]}));
    EXPECT_EQ(ChartRows(), (std::vector<int>{entries[0], entries[2]}));
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('|')).toStdString();
}

// "Compare again" on a file that has gone says so in the window too, where
// "Comparing" would otherwise stay; the last result stays listed.
TEST_F(PrmCompare, AFailedCompareAgainShowsTheFailureInTheWindow) {
    const std::vector<int> entries = ChangeableEntries(1);
    ASSERT_EQ(entries.size(), 1u);
    const QString path = WriteChangedFile("gone.FPD", entries);
    CUieCmpExecDlg* window = Compare(path);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(ClickButton(*window, QStringLiteral("c10004")));
    EXPECT_EQ(BoxTexts(), QStringList{Text(15387)});
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("c11010"))->text(), Text(15387));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Listed(*window), entries);
}

// The count under the list: one difference takes the singular in English;
// Chinese has one form for every count.
TEST_F(PrmCompare, OneDifferenceIsCountedInTheSingular) {
    const std::vector<int> entries = ChangeableEntries(1);
    ASSERT_EQ(entries.size(), 1u);
    CUieCmpExecDlg* english = Compare(WriteChangedFile("one.FPD", entries));
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->findChild<QLabel*>(QStringLiteral("c11010"))->text(),
              QStringLiteral("1 parameter differs."));

    testsupport::UseChinesePack();
    prmtest::EnglishPack chinese; // the pack of the folder chosen above
    CUieCmpExecDlg* window = Compare(WriteChangedFile("one-chs.FPD", entries));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("c11010"))->text(),
              QStringLiteral("共有 1 个参数不同。"));
}

// A long path and the file's information text go into the set's name
// fields cut whole characters at a time.
TEST_F(PrmCompare, LongNamesAreCutToTheirFieldsOnACharacterBoundary) {
    // Two folders and a file of Chinese names, each well within a name's
    // limit; 0, 1 or 2 ASCII letters first move the cut through a character.
    QString name;
    for (int i = 0; i < 40; ++i)
        name += QChar(0x53C2 + i % 3);
    const auto field = [](const char* text, std::size_t size) {
        return QByteArray(text, static_cast<qsizetype>(strnlen(text, size)));
    };
    for (int shift = 0; shift < 3; ++shift) {
        SCOPED_TRACE(shift);
        const QString first = QString(shift, QLatin1Char('a')) + name;
        ASSERT_TRUE(
            QDir().mkpath(QString::fromStdString(folder.FilePath("")) + first + QLatin1Char('/') + name));
        const QString path =
            WriteFile((first + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".FPD"))
                          .toStdString());
        ASSERT_GT(path.toUtf8().size(), static_cast<qsizetype>(sizeof Set().Record()->secondName));
        CUieCmpExecDlg* window = Compare(path);
        ASSERT_NE(window, nullptr);
        const QByteArray second = field(Set().Record()->secondName, sizeof Set().Record()->secondName);
        EXPECT_GT(second.size(), 200);
        EXPECT_TRUE(path.toUtf8().startsWith(second));
        EXPECT_EQ(QString::fromUtf8(second).toUtf8(), second) << "a character was cut in two";
        const QByteArray setName = field(Set().Record()->setName, sizeof Set().Record()->setName);
        EXPECT_FALSE(setName.isEmpty());
        EXPECT_EQ(QString::fromUtf8(setName).toUtf8(), setName) << "a character was cut in two";
    }
}

// The tabbed compare page, hosted in a window of its own: its tabs, the
// keys between tabs and pages, and the file tab's compare.
TEST_F(PrmCompare, TheTabbedPageComparesWithAFileFromItsFileTab) {
    const std::vector<int> changed = ChangeableEntries(1);
    const QString path = WriteChangedFile("tab.FPD", changed);
    auto page = std::make_unique<CUieCmpPage>(0, view);
    page->resize(460, 260);
    page->show();
    ASSERT_TRUE(testsupport::BringToFront(*page));
    QTabWidget* tabs = page->Tabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), Text(19005));
    EXPECT_EQ(tabs->tabText(1), Text(19004));
    EXPECT_EQ(page->DriveTab()->findChild<QLabel*>(QStringLiteral("c11010"))->text(), Text(19013));
    EXPECT_EQ(page->DriveTab()->GetCommandId(), 18827);
    EXPECT_TRUE(page->DriveTab()->isVisible());
    EXPECT_FALSE(page->FileTab()->isVisible());

    // Right on the tabs shows the file tab, Down goes into it.
    tabs->tabBar()->setFocus();
    QTest::keyClick(tabs->tabBar(), Qt::Key_Right);
    EXPECT_TRUE(page->FileTab()->isVisible());
    EXPECT_FALSE(page->DriveTab()->isVisible());
    QTest::keyClick(tabs->tabBar(), Qt::Key_Down);
    auto* field = page->FileTab()->findChild<QLineEdit*>(QStringLiteral("c11017"));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(field));
    // Escape leaves the page open and gives the tabs the focus.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(page->FileTab()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(tabs->tabBar()));
    EXPECT_TRUE(page->OnKillActive());

    // A missing file: its box, and the focus back on Compare.
    auto* compare = page->FileTab()->findChild<QPushButton*>(QStringLiteral("c11011"));
    TypeInto(*field, QString::fromStdString(folder.FilePath("nothing.FPD")));
    QTest::mouseClick(compare, Qt::LeftButton);
    EXPECT_EQ(BoxTexts(), QStringList{Text(14189)});
    EXPECT_TRUE(ResultWindows().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(compare));

    TypeInto(*field, path);
    QTest::mouseClick(compare, Qt::LeftButton);
    ASSERT_EQ(ResultWindows().size(), 1);
    QPointer<CUieCmpExecDlg> window = ResultWindows().front();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Listed(*window), changed);
    // A second compare from the tab runs in the same window.
    QTest::mouseClick(compare, Qt::LeftButton);
    EXPECT_EQ(ResultWindows().size(), 1);

    page.reset();
    EXPECT_FALSE(window) << "the page takes its result window along";
}
