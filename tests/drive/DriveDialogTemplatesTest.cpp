// The dialog templates of the trial run, the multi-drive monitor and the drive
// monitor's pages: each builds with its controls under their ids and classes,
// every caption comes from the language pack and fits its control at the
// default font, in English and in Chinese; and the texts the windows ask for by
// id are in the packs.
#include "EnglishPack.h"
#include "FlexGrid.h"
#include "FlexGridFormat.h"
#include "FormsLabel.h"
#include "FormsToggleButton.h"
#include "LanguagePack.h"
#include "PosTableData.h"
#include "PosTableFieldText.h"
#include "UpDownControl.h"
#include "ui_D12100.h"
#include "ui_D12288.h"
#include "ui_D12290.h"
#include "ui_D30725.h"
#include "ui_D30728.h"
#include "ui_D30729.h"
#include "ui_D30730.h"
#include "ui_D30732.h"
#include "ui_D511.h"
#include "ui_D518.h"
#include "ui_D520.h"
#include "ui_D524.h"
#include "ui_D532.h"
#include "ui_D535.h"
#include "ui_D538.h"
#include "ui_D542.h"
#include "ui_D552.h"
#include "ui_D605.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Language = testsupport::LanguagePackScope;

template <class Ui, class Base> std::function<std::unique_ptr<QWidget>()> Builder() {
    return [] {
        auto widget = std::make_unique<Base>();
        Ui ui;
        ui.setupUi(widget.get());
        return std::unique_ptr<QWidget>(std::move(widget));
    };
}

struct Control {
    int id;
    const char* className;
};

struct Template {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> build;
    const char* baseClass;
    std::vector<Control> controls;
};

constexpr const char* kToggle = "CUieFormsToggleButton";
constexpr const char* kFormsLabel = "CUieFormsLabel";
constexpr const char* kUpDown = "platform::UpDownControl";

std::vector<int> Range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<Control> OfClass(const std::vector<int>& ids, const char* className) {
    std::vector<Control> controls;
    for (int id : ids)
        controls.push_back({id, className});
    return controls;
}

std::vector<Control> Joined(std::initializer_list<std::vector<Control>> parts) {
    std::vector<Control> all;
    for (const std::vector<Control>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The drive monitor's I/O pages: per terminal an image, a name and (first
// page) a contact text, under the ids the pages fill row by row.
const std::vector<int> kIoPage1Images = {12101, 12102, 12103, 12104, 12105, 12106, 12107,
                                         12108, 12181, 12182, 12183, 12184, 12185};
const std::vector<int> kIoPage2Images = {12101, 12102, 12103, 12104, 12105, 12106, 12107, 12108,
                                         12109, 12111, 2927,  12113, 12110, 12114, 12115, 12116,
                                         12181, 12182, 12183, 12184, 12185, 12191, 12196, 12197,
                                         12198, 12199, 12205, 12206, 12201, 12202, 12195, 12207};

const std::vector<Template>& Templates() {
    static const std::vector<Template> templates = {
        {"D524",
         Builder<Ui::D524, QWidget>(),
         "QWidget",
         {{2996, "QTabWidget"},
          {2995, "QLabel"},
          {11030, "QComboBox"},
          {3000, kFormsLabel},
          {2998, kFormsLabel},
          {3005, kFormsLabel},
          {3025, "QComboBox"},
          {3026, "QComboBox"},
          {3027, "QComboBox"},
          {3028, "QComboBox"},
          {3029, kFormsLabel},
          {3030, kFormsLabel},
          {3031, kFormsLabel},
          {3032, kFormsLabel},
          {3035, kToggle},
          {3036, kToggle},
          {2997, "QPushButton"}}},
        {"D532",
         Builder<Ui::D532, QWidget>(),
         "QWidget",
         {{3018, kToggle}, {3003, kToggle}, {3019, "QLineEdit"}, {11027, kUpDown}, {3005, "QPushButton"}}},
        {"D535",
         Builder<Ui::D535, QWidget>(),
         "QWidget",
         {{11025, "QLineEdit"},
          {11026, "QLineEdit"},
          {11031, "QLineEdit"},
          {11030, "QComboBox"},
          {3098, "QLineEdit"},
          {3097, "QPushButton"},
          {3020, kToggle},
          {3004, kToggle},
          {3005, kToggle}}},
        {"D538",
         Builder<Ui::D538, QWidget>(),
         "QWidget",
         {{3015, kToggle}, {3016, kToggle}, {3017, kToggle}, {3006, kToggle}}},
        {"D30729",
         Builder<Ui::D30729, QWidget>(),
         "QWidget",
         {{3018, kToggle},
          {3024, kToggle},
          {3019, kToggle},
          {3037, "QLineEdit"},
          {11059, kUpDown},
          {11028, "QLabel"},
          {11029, "QLabel"}}},
        {"D30730",
         Builder<Ui::D30730, QWidget>(),
         "QWidget",
         {{3021, "QPlainTextEdit"},
          {2631, "QRadioButton"},
          {2632, "QRadioButton"},
          {2633, "QRadioButton"},
          {3022, kToggle},
          {3023, kToggle},
          {3005, "QPushButton"},
          {11029, "QLabel"},
          {11031, "QLabel"},
          {11033, "QLabel"},
          {11035, "QLabel"},
          {11036, "QLabel"}}},
        {"D542",
         Builder<Ui::D542, QDialog>(),
         "QDialog",
         {{2974, "QLineEdit"},
          {11025, "QLineEdit"},
          {11026, "QLineEdit"},
          {11030, "QComboBox"},
          {11027, "QLineEdit"},
          {11028, "QLineEdit"},
          {3034, "QPushButton"},
          {1, "QPushButton"},
          {2, "QPushButton"}}},
        {"D12100",
         Builder<Ui::D12100, QWidget>(),
         "QWidget",
         {{11029, "CUieFlexGrid"}, {3005, "QPushButton"}, {2415, "QPushButton"}, {11035, "QPushButton"}}},
        {"D30725",
         Builder<Ui::D30725, QDialog>(),
         "QDialog",
         {{2374, "QListWidget"}, {1, "QPushButton"}, {2, "QPushButton"}}},
        {"D12288", Builder<Ui::D12288, QWidget>(), "QWidget",
         Joined({OfClass(kIoPage1Images, "QLabel"),
                 OfClass({12141, 12142, 12143, 12144, 12145, 12146, 12147, 12148, 12221, 12222, 12223, 12224,
                          12225},
                         "QLabel"),
                 OfClass({12161, 12162, 12163, 12164, 12165, 12166, 12167, 12168, 12241, 12242, 12243, 12244,
                          12245},
                         "QLabel")})},
        {"D30732", Builder<Ui::D30732, QWidget>(), "QWidget",
         Joined({OfClass(kIoPage2Images, "QLabel"),
                 OfClass({12141, 12142, 12143, 12144, 12145, 12146, 12147, 12148, 12149, 12150, 2925, 12153,
                          2926, 12154, 12155, 12156},
                         "QLabel"),
                 OfClass(Range(12221, 12236), "QLabel")})},
        {"D511", Builder<Ui::D511, QWidget>(), "QWidget",
         Joined({OfClass(Range(2885, 2918), "QLabel"),
                 OfClass({2928, 11026, 11027}, "QLabel"),
                 {{3106, "QLineEdit"}, {3005, "QPushButton"}}})},
        {"D12290", Builder<Ui::D12290, QWidget>(), "QWidget",
         Joined({{{11029, "CUieFlexGrid"}},
                 OfClass({2942, 2943}, "QLabel"),
                 OfClass({2931, 2932, 2933, 2935, 2934, 2941, 2940, 2939, 2936, 2937, 2938, 2944}, "QLabel"),
                 OfClass({13450, 13451, 13452}, "QPushButton")})},
        {"D520",
         Builder<Ui::D520, QWidget>(),
         "QWidget",
         {{2991, "QLabel"},
          {2992, "QLabel"},
          {2993, "QLabel"},
          {2988, "QPushButton"},
          {2989, "QPushButton"}}},
        {"D605", Builder<Ui::D605, QWidget>(), "QWidget",
         Joined({OfClass(Range(3160, 3165), "QLabel"), OfClass({3166, 3167}, "QTreeWidget"),
                 OfClass({11907, 11908, 11909}, "QLineEdit"), OfClass({2631, 2632}, "QRadioButton"),
                 OfClass({2986, 2987}, "QPushButton")})},
        // The position table page: the grid, the in-place editor, the panel's
        // radio groups and boxes with their labels and frames, the drive buttons.
        {"D30728", Builder<Ui::D30728, QWidget>(), "QWidget",
         Joined({{{11029, "CUieFlexGrid"}, {2985, "QLineEdit"}},
                 OfClass({2631, 2632, 2947, 2948, 2949, 2950, 2951, 2952}, "QRadioButton"),
                 OfClass({2953, 11025, 11026, 11027, 11028, 11031}, "QLineEdit"),
                 OfClass(Range(2976, 2984), "QLabel"),
                 OfClass(Range(2986, 2990), "QGroupBox"),
                 OfClass({2942, 2943, 2944, 2946}, "QPushButton")})},
        {"D518", Builder<Ui::D518, QDialog>(), "QDialog",
         Joined({OfClass({2631, 2632}, "QRadioButton"), OfClass(Range(2975, 2980), "QRadioButton"),
                 OfClass({1, 2}, "QPushButton")})},
        {"D552", Builder<Ui::D552, QDialog>(), "QDialog",
         Joined({OfClass({2631, 2632}, "QRadioButton"), OfClass({1, 2}, "QPushButton")})},
    };
    return templates;
}

QString ControlName(int id) {
    return QStringLiteral("c%1").arg(id);
}

// The controls and static texts the template placed, not the parts Qt's
// widgets build inside themselves.
std::vector<QWidget*> PlacedChildren(QWidget* parent) {
    std::vector<QWidget*> placed;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = child->objectName();
        if (name.startsWith(QLatin1String("static")) ||
            (name.size() > 1 && name[0] == QLatin1Char('c') && name[1].isDigit()))
            placed.push_back(child);
    }
    return placed;
}

QString Caption(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    return {};
}

// Where a caption is cut off, overlaps a neighbour, leaves its parent or was
// not found in the pack (uic shows the text id then), one line each.
void CheckLayout(QWidget* parent, const char* templateName, QStringList& faults) {
    const std::vector<QWidget*> placed = PlacedChildren(parent);
    for (QWidget* child : placed) {
        const QString where = QStringLiteral("%1/%2").arg(QLatin1String(templateName), child->objectName());
        if (!parent->rect().contains(child->geometry()))
            faults << where + QStringLiteral(": outside its parent");
        for (QWidget* other : placed) {
            if (other != child && other->objectName() > child->objectName() &&
                child->geometry().intersects(other->geometry()))
                faults << where + QStringLiteral(": overlaps ") + other->objectName();
        }
        const QString caption = Caption(child);
        if (caption.startsWith(QLatin1Char('D')) && caption.contains(QLatin1Char('.')) &&
            caption[1].isDigit())
            faults << where + QStringLiteral(": caption missing from the pack (") + caption +
                          QLatin1Char(')');
        const QFontMetrics metrics = child->fontMetrics();
        QString shown = caption;
        shown.remove(QLatin1Char('&'));
        if (auto* label = qobject_cast<QLabel*>(child); label && label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                faults << where + QStringLiteral(": wrapped text taller than the label");
        } else if (auto* group = qobject_cast<QGroupBox*>(child)) {
            if (metrics.horizontalAdvance(shown) + 16 > group->width())
                faults << where + QStringLiteral(": title cut off");
        } else if (!shown.isEmpty()) {
            // Room for the push button's bevel and the radio button's indicator.
            int needed = metrics.horizontalAdvance(shown);
            if (qobject_cast<QPushButton*>(child))
                needed += 12;
            else if (qobject_cast<QAbstractButton*>(child))
                needed = child->sizeHint().width();
            if (needed > child->width())
                faults << where + QStringLiteral(": \"%1\" needs %2 px, has %3")
                                      .arg(shown)
                                      .arg(needed)
                                      .arg(child->width());
            if (metrics.height() > child->height())
                faults << where + QStringLiteral(": text taller than the control");
        }
        CheckLayout(child, templateName, faults);
    }
}

class DriveDialogTemplates : public ::testing::TestWithParam<bool> {};

TEST(DriveDialogTemplates, EveryTemplateHoldsItsControlsByIdWithTheirClass) {
    Language language(false);
    for (const Template& t : Templates()) {
        const std::unique_ptr<QWidget> dialog = t.build();
        EXPECT_EQ(dialog->objectName(), QLatin1String(t.name));
        EXPECT_STREQ(dialog->metaObject()->className(), t.baseClass) << t.name;
        for (const Control& control : t.controls) {
            const QList<QWidget*> found = dialog->findChildren<QWidget*>(ControlName(control.id));
            ASSERT_EQ(found.size(), 1) << t.name << " control " << control.id;
            EXPECT_STREQ(found[0]->metaObject()->className(), control.className)
                << t.name << " control " << control.id;
        }
    }
}

TEST(DriveDialogTemplates, ModePagesFillTheTabControlsInsetRectangle) {
    Language language(false);
    QWidget trialPage;
    Ui::D524 ui;
    ui.setupUi(&trialPage);
    const QRect tab = ui.c2996->rect();
    const QSize inset(tab.width() - 3 - 3, tab.height() - 25 - 10);
    for (const char* page : {"D532", "D535", "D538", "D30730", "D30729"}) {
        for (const Template& t : Templates()) {
            if (QLatin1String(t.name) == QLatin1String(page)) {
                EXPECT_EQ(t.build()->size(), inset) << page;
            }
        }
    }
}

// The I/O pages start with every terminal's inactive image, drawn from the
// program's resources; the active image is another picture of the same size.
TEST(DriveDialogTemplates, IoPagesShowTheInactiveTerminalImage) {
    Language language(false);
    const QPixmap active(QStringLiteral(":/bitmaps/10386.png"));
    const QPixmap inactive(QStringLiteral(":/bitmaps/10384.png"));
    ASSERT_FALSE(active.isNull());
    ASSERT_FALSE(inactive.isNull());
    EXPECT_EQ(active.size(), inactive.size());
    EXPECT_NE(active.toImage(), inactive.toImage());
    for (const Template& t : Templates()) {
        const bool firstPage = QLatin1String(t.name) == QLatin1String("D12288");
        if (!firstPage && QLatin1String(t.name) != QLatin1String("D30732"))
            continue;
        const std::unique_ptr<QWidget> page = t.build();
        for (int id : firstPage ? kIoPage1Images : kIoPage2Images) {
            auto* image = page->findChild<QLabel*>(ControlName(id));
            ASSERT_NE(image, nullptr) << t.name << " " << id;
            EXPECT_EQ(image->pixmap().toImage(), inactive.toImage()) << t.name << " " << id;
            EXPECT_TRUE(image->contentsRect().contains(
                QRect(QPoint(0, 0), inactive.size())
                    .translated(image->contentsRect().center() -
                                QRect(QPoint(0, 0), inactive.size()).center())))
                << t.name << " " << id << ": image cut off";
        }
    }
}

TEST(DriveDialogTemplates, PositioningPointsAndTuningDirectionsComeWithTheTemplate) {
    Language language(false);
    QWidget positioning;
    Ui::D535 pointsUi;
    pointsUi.setupUi(&positioning);
    ASSERT_EQ(pointsUi.c11030->count(), 15);
    EXPECT_EQ(pointsUi.c11030->itemText(0), QLatin1String("1"));
    EXPECT_EQ(pointsUi.c11030->itemText(14), QLatin1String("15"));
    QDialog parameters;
    Ui::D542 tuningUi;
    tuningUi.setupUi(&parameters);
    EXPECT_EQ(tuningUi.c11030->count(), 3);
}

TEST_P(DriveDialogTemplates, CaptionsComeFromThePackAndFitAtTheDefaultFont) {
    Language language(GetParam());
    QStringList faults;
    for (const Template& t : Templates()) {
        const std::unique_ptr<QWidget> dialog = t.build();
        dialog->ensurePolished();
        CheckLayout(dialog.get(), t.name, faults);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

bool IsMonitorPage(const Template& t) {
    for (const char* page : {"D12288", "D30732", "D511", "D12290", "D520", "D605"}) {
        if (QLatin1String(t.name) == QLatin1String(page))
            return true;
    }
    return false;
}

// The monitor sheet shows its pages in the 9-point face the pack names, and
// takes each page's title for its tab.
TEST_P(DriveDialogTemplates, MonitorPagesFitInTheirNinePointFaceAndHaveTabTitles) {
    Language language(GetParam());
    QFont pageFont(platform::resString(14468));
    pageFont.setPointSize(9);
    QStringList faults;
    int pages = 0;
    for (const Template& t : Templates()) {
        if (!IsMonitorPage(t))
            continue;
        ++pages;
        const std::unique_ptr<QWidget> page = t.build();
        page->setFont(pageFont);
        page->ensurePolished();
        CheckLayout(page.get(), t.name, faults);
        const QString title = page->windowTitle();
        if (title.isEmpty() || title == QLatin1String(t.name))
            faults << QStringLiteral("%1: no tab title in the pack").arg(QLatin1String(t.name));
    }
    EXPECT_EQ(pages, 6);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EnglishAndChinese, DriveDialogTemplates, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Chinese" : "English";
                         });

// The strings the trial run and the multi-drive monitor show by id, with
// whether the Chinese test pack carries them too.
struct StringRange {
    std::vector<int> ids;
    bool chinese;
};

const std::vector<StringRange>& WindowStrings() {
    static const std::vector<StringRange> ranges = {
        {Range(15000, 15002), true}, // drive state
        {Range(15003, 15015), true}, // control mode of the monitor values
        {Range(15200, 15204), true}, // tabs
        {Range(15240, 15242), true}, // tuning modes
        {Range(15300, 15311), true}, // control mode label
        {Range(65010, 65013), true}, // page messages (65014 is not used)
        {Range(65015, 65038), true},
        {{10807, 14420, 14421, 14422}, true},
        {{10853, 10137, 10138}, false},
        // The drive monitor: sheet caption and close button, alarm questions,
        // grid titles and reset failure, positioning texts, damping questions
        // and failure, object read and write messages, and the texts it shares.
        {{12292, 12304, 13455, 13456, 19402}, true},
        {Range(13470, 13474), true},
        {Range(15016, 15019), true},
        {Range(15022, 15024), true},
        {Range(15050, 15052), true},
        {Range(15070, 15071), true},
        {Range(31053, 31055), true},
        {{10819, 10818, 10997, 15488}, true},
        {{14468}, false},
        // The position table: the file's caption line, the grid's columns,
        // mode 2, the popup, the drive questions and failures, and the
        // document's filters.
        {{27002, 63000, 15020, 15021, 10131, 10132, 15025, 15026}, true},
        {Range(15028, 15031), true},
        {{10805, 10139, 14946}, false},
    };
    return ranges;
}

TEST(DriveWindowStrings, EveryIdTheWindowsShowIsInTheEnglishPack) {
    Language language(false);
    for (const StringRange& range : WindowStrings()) {
        for (int id : range.ids)
            EXPECT_FALSE(platform::resString(static_cast<unsigned>(id)).trimmed().isEmpty()) << id;
    }
}

TEST(DriveWindowStrings, TheChinesePackCarriesTheWindowsTexts) {
    Language language(true);
    for (const StringRange& range : WindowStrings()) {
        for (int id : range.ids) {
            if (range.chinese) {
                EXPECT_FALSE(platform::resString(static_cast<unsigned>(id)).isEmpty()) << id;
            }
        }
    }
}

// The alarm history file starts with the pack's header line as it stands:
// one title per field (the record number and the record's 15 fields), ending
// in the CR LF every line of the file ends in.
TEST(DriveWindowStrings, AlarmHistoryHeaderIsOneCsvLine) {
    for (const bool chinese : {false, true}) {
        Language language(chinese);
        const QString header = platform::resString(10819);
        ASSERT_TRUE(header.endsWith(QLatin1String("\r\n"))) << chinese;
        const QString titles = header.chopped(2);
        EXPECT_FALSE(titles.contains(QLatin1Char('\n')) || titles.contains(QLatin1Char('\r'))) << chinese;
        EXPECT_FALSE(titles.contains(QLatin1Char('"'))) << chinese;
        const QStringList fields = titles.split(QLatin1Char(','));
        EXPECT_EQ(fields.size(), 16) << chinese;
        for (const QString& field : fields)
            EXPECT_FALSE(field.trimmed().isEmpty()) << chinese;
    }
}

// A position table file's caption line is the pack's text with exactly one
// line end: the reader skips one line there, so a second line end or none
// would shift every point.
TEST(DriveWindowStrings, PositionTableCaptionIsOneLine) {
    for (const bool chinese : {false, true}) {
        Language language(chinese);
        const QString caption = platform::resString(27002);
        ASSERT_TRUE(caption.endsWith(QLatin1Char('\n'))) << chinese;
        const QString line =
            caption.endsWith(QLatin1String("\r\n")) ? caption.chopped(2) : caption.chopped(1);
        EXPECT_FALSE(line.trimmed().isEmpty()) << chinese;
        EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'))) << chinese;
    }
}

// The position grid's FormatString lays out its 10 columns: the point
// numbers and the nine point fields, each with a title.
TEST(DriveWindowStrings, PositionGridFormatNamesTenColumns) {
    for (const bool chinese : {false, true}) {
        Language language(chinese);
        const flexgrid::ParsedFormat format = flexgrid::ParseFormatString(platform::resString(63000));
        ASSERT_EQ(format.columns.size(), 10u) << chinese;
        EXPECT_FALSE(format.hasRows) << chinese;
        for (const flexgrid::FormatColumn& column : format.columns)
            EXPECT_FALSE(column.text.trimmed().isEmpty()) << chinese;
    }
}

// The FormatString's titles set the column widths: every text a column can
// show (each type and mode, the widest values) fits its column uncut.
TEST(DriveWindowStrings, PositionGridColumnsFitTheirWidestTexts) {
    for (const bool chinese : {false, true}) {
        Language language(chinese);
        SPosTableData table = PosTableNewRecord();
        ASSERT_EQ(PosTableSetDefaults(&table), 0);
        // A decimal point makes the position one character wider.
        ASSERT_EQ(PosTableSetDecimals(kPosTableMaxDecimals, &table), 1);
        // column, values its points take: one point per value
        const std::vector<std::pair<int, std::vector<int>>> fields = {
            {1, {0, 1}},
            {2, {0, 1, 2}},
            {3, {-2000000000, 2000000000}},
            {4, {kPosTableMaxSpeed}},
            {5, {kPosTableMaxValue5}},
            {6, {kPosTableMaxValue67}},
            {7, {kPosTableMaxValue67}},
            {9, {0, 1, 2}},
        };
        for (const auto& [column, values] : fields)
            for (size_t point = 0; point < values.size(); ++point)
                ASSERT_EQ(PosTableSetField(static_cast<int>(point), column, values[point], &table), 0)
                    << column << " " << values[point];
        CUieFlexGrid grid;
        grid.SetFormatString(platform::resString(63000));
        grid.SetRows(kPosTablePoints + 1);
        for (int point = 0; point < kPosTablePoints; ++point)
            for (int column = 1; column < 10; ++column)
                grid.SetTextMatrix(point + 1, column, PosTableFieldText(table, point, column));
        for (int column = 1; column < 10; ++column)
            EXPECT_LE(grid.GetColTextWidth(column), grid.GetColWidth(column))
                << chinese << " column " << grid.GetTextMatrix(0, column).trimmed().toStdString();
    }
}

// The grid shows mode 2 as string 15019 + mode: the same texts the drive
// monitor shows for mode 2 (15022 + ...), not a mode 1 text.
TEST(DriveWindowStrings, PositionGridModeTwoTextsAreTheMonitorsOnes) {
    for (const bool chinese : {false, true}) {
        Language language(chinese);
        for (unsigned mode = 0; mode <= 2; ++mode)
            EXPECT_EQ(platform::resString(15019 + mode), platform::resString(15022 + mode))
                << chinese << " " << mode;
    }
}

TEST(DriveWindowStrings, DocumentStringsNameTheKindsExtensions) {
    Language language(false);
    struct Kind {
        unsigned id;
        const char* extension;
    };
    for (const Kind kind : {Kind{10137, ".AFR"}, Kind{10138, ".MUL"}, Kind{10139, ".PDC"}}) {
        const QStringList fields = platform::resString(kind.id).split(QLatin1Char('\n'));
        ASSERT_EQ(fields.size(), 7) << kind.id;
        EXPECT_FALSE(fields[1].isEmpty()) << kind.id; // the document name, the window's title
        EXPECT_EQ(fields[4], QLatin1String(kind.extension)) << kind.id;
    }
}

} // namespace
