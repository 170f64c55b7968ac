// The dialog templates of the trial run and the multi-drive monitor: each
// builds with its controls under their ids and classes, every caption comes
// from the language pack and fits its control at the default font, in English
// and in Chinese; and the texts the windows ask for by id are in the packs.
#include "FlexGrid.h"
#include "FormsLabel.h"
#include "FormsToggleButton.h"
#include "LanguagePack.h"
#include "TestEnvironment.h"
#include "UpDownControl.h"
#include "ui_D12100.h"
#include "ui_D30725.h"
#include "ui_D30729.h"
#include "ui_D30730.h"
#include "ui_D524.h"
#include "ui_D532.h"
#include "ui_D535.h"
#include "ui_D538.h"
#include "ui_D542.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTranslator>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Switches the program's language pack for the life of the object.
class Language {
public:
    explicit Language(bool chinese) {
        chinese ? testsupport::UseChinesePack() : testsupport::UseEnglishPack();
        m_pack = platform::loadLanguagePack("resENG.qm");
        testsupport::UseEnglishPack();
        EXPECT_TRUE(m_pack);
        platform::setResourcePack(m_pack.get());
    }
    ~Language() { platform::setResourcePack(nullptr); }
    const QTranslator* Pack() const { return m_pack.get(); }

private:
    std::unique_ptr<QTranslator> m_pack;
};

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

INSTANTIATE_TEST_SUITE_P(EnglishAndChinese, DriveDialogTemplates, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Chinese" : "English";
                         });

std::vector<int> Range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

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
        {Range(65015, 65038), true}, {{10807, 14420, 14421, 14422}, true}, {{10853, 10137, 10138}, false},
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

TEST(DriveWindowStrings, DocumentStringsNameTheKindsExtensions) {
    Language language(false);
    struct Kind {
        unsigned id;
        const char* extension;
    };
    for (const Kind kind : {Kind{10137, ".AFR"}, Kind{10138, ".MUL"}}) {
        const QStringList fields = platform::resString(kind.id).split(QLatin1Char('\n'));
        ASSERT_EQ(fields.size(), 7) << kind.id;
        EXPECT_FALSE(fields[1].isEmpty()) << kind.id; // the document name, the window's title
        EXPECT_EQ(fields[4], QLatin1String(kind.extension)) << kind.id;
    }
}

} // namespace
