// The file dialog whose name follows the chosen type, SplitTokens and the
// whole-number reading, as tables and with a person picking the type.
#include "CustomFileDialog.h"
#include "NumberText.h"
#include "SplitTokens.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Tables check three text helpers: FileNameForType, SplitTokens and ReadTypedNumber. The last test
// then works a real CCustomFileDialog through its type box and name box, where the naming rules
// from the first table must show up as a person changes the type. The name is cut at its first dot
// before the extension is added, so "a.b.txt" becomes "a.csv", and an empty name becomes "*.csv".
// Each row is a separate case with no shared state.
TEST(FileNameForType, TheNameTakesTheTypesExtension) {
    const struct {
        const char* name;
        const char* type;
        const char* result;
    } cases[] = {
        {"report.txt", "CSV files (*.csv)", "report.csv"},
        {"", "CSV files (*.csv)", "*.csv"},
        {"a.b.txt", "CSV files (*.csv)", "a.csv"},
        {"report", "CSV files (*.CSV)", "report.CSV"},
        {"report.txt", "*.csv", "report.csv"},
        {"report.txt", "No pattern", "report.txt"},
        // the extension ends at the first ';', blank or ')'
        {"report.csv", "Text (*.txt;*.csv)", "report.txt"},
        {"report.csv", "Text (*.txt *.csv)", "report.txt"},
        // a wildcard or empty extension changes nothing
        {"report.csv", "All files (*.*)", "report.csv"},
        {"", "All files (*.*)", ""},
        {"report.csv", "All files (*)", "report.csv"},
        {"report.csv", "Logs (*.lo?)", "report.csv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNameForType(QString::fromUtf8(c.name), QString::fromUtf8(c.type)).toStdString(),
                  c.result)
            << c.name << " / " << c.type;
}

TEST(SplitTokens, PartsBetweenDelimitersQuotesAndTheMaximum) {
    // Runs of delimiters produce no empty parts, but a quoted "" does. When the maximum is
    // reached, the last part takes the rest unsplit, so "a,b,c,d" with 2 gives "a" and "b,c,d".
    // Quotes of either kind protect a delimiter and are dropped, and an unclosed one runs to the
    // end of the text.
    const struct {
        const char* text;
        int max;
        char delimiter;
        std::vector<const char*> parts;
    } cases[] = {
        {"a,b,c", 8, ',', {"a", "b", "c"}},
        {",,a,,b,", 8, ',', {"a", "b"}},
        {"", 8, ',', {}},
        {",,,", 8, ',', {}},
        {"a,b,c,d", 2, ',', {"a", "b,c,d"}},
        {"a,b", 0, ',', {}},
        {"\"x,y\",z", 8, ',', {"x,y", "z"}},
        {"'it,s',\"\"", 8, ',', {"it,s", ""}},
        {"\"open,end", 8, ',', {"open,end"}},
        {"CSV files (*.csv)", 8, '*', {"CSV files (", ".csv)"}},
        {"a b  c", 8, ' ', {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        QStringList expected;
        for (const char* part : c.parts)
            expected << QString::fromUtf8(part);
        EXPECT_EQ(SplitTokens(QString::fromUtf8(c.text), c.max, QLatin1Char(c.delimiter)), expected)
            << c.text;
    }
}

// A typed number is the whole text in the field's notation: no exponent, no
// group separator, no trailing letters, no full-width digits.
TEST(TypedNumbers, OnlyATextThatIsANumberOfTheFieldIsOne) {
    const NumberField decimal{.decimals = NumberField::kAnyDecimals};
    // The defaults describe a whole number with no decimals. They refuse even "1.0", although its
    // value is whole, because the notation counts and not just the value.
    const NumberField whole{};
    // Range and decimals are checked separately: "10" is accepted as the upper limit, "10.1" is
    // out of range, and "1.25" is within range but has one decimal too many.
    const NumberField oneDecimal{.minimum = -10, .maximum = 10, .decimals = 1};
    // The prefix is optional and letter case does not matter. "ffff" is 65535, exactly the
    // maximum, and "0x10000" is 65536, one too many.
    const NumberField hexadecimal{.maximum = 0xFFFF, .hexadecimal = true};
    const struct {
        const NumberField& field;
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {decimal, "12.5", 12.5},
        {decimal, " 12.5 ", 12.5},
        {decimal, "-0.01", -0.01},
        {decimal, "+3", 3.0},
        {decimal, ".5", 0.5},
        {decimal, "1e3", {}},
        {decimal, "abc", {}},
        {decimal, "1,5", {}},
        {decimal, "12x", {}},
        {decimal, "", {}},
        {decimal, "  ", {}},
        {decimal, "inf", {}},
        {decimal, "nan", {}},
        {decimal, "0x10", {}},
        {decimal, "１２", {}},
        {decimal, "+-1", {}},
        {decimal, "1 2", {}},
        {decimal, "-", {}},
        {decimal, ".", {}},
        {decimal, "5.", {}},
        {whole, "9999", 9999.0},
        {whole, " -1 ", -1.0},
        {whole, "+7", 7.0},
        {whole, "1.0", {}},
        {whole, "1e3", {}},
        {whole, "1x5", {}},
        {oneDecimal, "-9.5", -9.5},
        {oneDecimal, "10", 10.0},
        {oneDecimal, "10.1", {}},
        {oneDecimal, "-10.1", {}},
        {oneDecimal, "1.25", {}},
        {hexadecimal, "0x1F", 31.0},
        {hexadecimal, "ffff", 65535.0},
        {hexadecimal, "0x10000", {}},
        {hexadecimal, "0x1G", {}},
        {hexadecimal, "-1", {}},
        {hexadecimal, "0x", {}},
    };
    // An empty optional stands for a refused text, so a refusal cannot be mistaken for a typed
    // zero.
    for (const auto& c : cases)
        EXPECT_EQ(ReadTypedNumber(QString::fromUtf8(c.text), c.field), c.value) << c.text;
}

namespace {
// Labels and patterns alternate between bars, and a double bar ends the list. The order fixes
// which type each arrow key reaches in the test below.
const char* const kFilter = "Text files (*.txt)|*.txt|CSV files (*.csv)|*.csv|All files (*.*)|*.*||";
} // namespace

// A person picks the types one after another in the dialog's type box with
// the arrow keys; the name box follows, and "All files" leaves it alone. In
// a Save dialog Qt rewrites the extension itself ("report.*"), which the
// dialog must not let stand.
TEST(CustomFileDialog, TheTypedNameFollowsTheTypeAPersonPicks) {
    QTemporaryDir dir;
    // Both modes run through the same steps, because Qt changes the name by itself only when
    // saving and the outcome must be the same.
    for (const bool open : {true, false}) {
        CCustomFileDialog dialog(open, QStringLiteral("txt"), QStringLiteral("report.txt"), {},
                                 QString::fromLatin1(kFilter));
        dialog.setDirectory(dir.path());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kHungTestMs));
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(types && name);
        EXPECT_EQ(name->text(), "report.txt");
        // The type box needs the focus, as a person would give it, before the arrow keys are sent
        // to it.
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(types->currentText(), "CSV files (*.csv)");
        EXPECT_EQ(name->text(), "report.csv") << (open ? "open" : "save");
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(types->currentText(), "All files (*.*)");
        EXPECT_EQ(name->text(), "report.csv") << (open ? "open" : "save");
        // With the name emptied, going up from "All files" to the CSV type leaves only the
        // pattern, as in the table row with an empty name.
        name->clear();
        QTest::keyClick(types, Qt::Key_Up);
        EXPECT_EQ(name->text(), "*.csv") << (open ? "open" : "save");
        dialog.reject();
    }
}
