/*
 * Checks how .model text files become parameter definitions, and which register address a
 * parameter gets. The fixture writes each text to a temporary file, mostly a valid header plus the
 * lines under test, and hands the path to LoadModelDef; the shipped files go through ModelCatalog
 * instead. Numbers are expected as integers scaled by the parameter's decimals, so limits,
 * defaults and variant values compare exactly. Refused files must give no model, and the error
 * text is matched by fragments.
 */
#include "DriveModel.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

using namespace cindral;

namespace {

// googletest builds a new fixture for each test, so each has its own directory, which
// QTemporaryDir removes at the end.
struct DriveModelTest : ::testing::Test {
    QTemporaryDir dir;
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is returned to a loader. Writing to the same name again replaces the
    // earlier text, so the loops below can reuse one file.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path) << text;
        return path;
    }
    static constexpr const char* kHeader =
        "model.name=T1\nmodel.code=4970\nmodel.kind=1\nmodel.type=4\nmodel.rom=E100\n";
};

} // namespace

TEST_F(DriveModelTest, ShippedModelsLoad) {
    ModelCatalog catalog;
    std::vector<std::string> errors;
    EXPECT_GE(catalog.Load(QUILLMARK_SOURCE_DIR "/data/models", &errors), 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
    const ModelDef* model = catalog.ByCode(49);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->kind, 1);
    // Only the first element is spelled as std::pair; the list takes its element type from it.
    for (auto [group, number] : {std::pair{3, 99}, {3, 98}, {3, 91}, {2, 97}, {1, 41}, {2, 74}})
        EXPECT_TRUE(model->Find(group, number)) << "P" << group << "." << number;
    const ParamDef* p399 = model->Find(3, 99);
    // The default of P3.99 is the same number as the code the model was looked up by.
    EXPECT_EQ(p399->defaultValue, 49);
    EXPECT_TRUE(p399->readOnly);
    EXPECT_EQ(model->captureSamples, 500); // without model.capture
}

TEST_F(DriveModelTest, ValuesAreStoredRawWithTheirDecimals) {
    const auto model = LoadModelDef(
        Write("a.model", std::string(kHeader) + "1.41;Jog speed;rpm;2;-3000;3000;100.5;0;V;4;D;3\n"
                                                "2.50;Mask;;0;0x0;0xFFFF;0x10;2;RC;8;H;3\n"
                                                "1.01;Mode;;0;0;2;1;0;;1;D;1;0:Position|1:Speed|2:Torque\n"));
    ASSERT_TRUE(model);
    // With two decimals the raw value is the number times 100: -3000 becomes -300000 and 100.5
    // becomes 10050.
    const ParamDef* jog = model->Find(1, 41);
    EXPECT_EQ(jog->min, -300000);
    EXPECT_EQ(jog->max, 300000);
    EXPECT_EQ(jog->defaultValue, 10050);
    EXPECT_EQ(jog->CodeText(), "141");
    const ParamDef* mask = model->Find(2, 50);
    EXPECT_EQ(mask->max, 0xFFFF);
    EXPECT_EQ(mask->notation, 1);
    // The attribute field "RC" sets both flags.
    EXPECT_TRUE(mask->readOnly && mask->column8);
    // The leading digit is not simply the group number: P1.41 reads 141, but P2.50 reads 350.
    EXPECT_EQ(mask->CodeText(), "350");
    ASSERT_EQ(model->Find(1, 1)->choices.size(), 3u);
    EXPECT_EQ(model->Find(1, 1)->choices[2].second, "Torque");
    EXPECT_EQ(model->Family(), 1);
}

// Variant values may name parameters defined further down; they are kept raw.
TEST_F(DriveModelTest, VariantsKeepTheirTextsAndRawValues) {
    const auto model = LoadModelDef(
        Write("v.model", std::string(kHeader) + "model.variant=T1 slow;1.41=-12.5\n"
                                                "model.variant=T1 plain\n"
                                                "1.41;Jog speed;rpm;2;-3000;3000;100.5;0;V;4;D;3\n"));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->variants.size(), 2u);
    EXPECT_EQ(model->variants[0].text, "T1 slow");
    ASSERT_EQ(model->variants[0].values.size(), 1u);
    // -12.5 can become -1250 only with the two decimals of P1.41, which is defined after this line
    // of the file. The conversion therefore depends on a definition the reader has not yet met.
    EXPECT_EQ(model->variants[0].values[0].raw, -1250);
    EXPECT_EQ(model->variants[0].values[0].number, 41);
    // A variant may consist of a text alone.
    EXPECT_TRUE(model->variants[1].values.empty());
}

// Most bodies break one rule. Some sit just past an edge: 3000.01 is raw 300001 against a maximum
// of 300000, and a capture of 9 or 32768 misses 10 to 32767 by one. The first case has a good
// minimum and a default with three decimals where two are allowed, yet expects "bad minimum", so
// that message also covers the default.
TEST_F(DriveModelTest, BrokenFilesAreRefusedWithTheirLine) {
    const struct {
        const char* body;
        const char* why;
    } cases[] = {
        {"1.41;Jog;rpm;2;-3000;3000;100.555;0;V;4;D;3\n", "bad minimum"},
        {"1.41;Jog;rpm;2;0;3000;-1;0;V;4;D;3\n", "outside the range"},
        {"5.01;X;;0;0;1;0;0;;1;D;2\n", "bad parameter number"},
        {"1.01;X;;0;0;1;0;3;;1;D;2\n", "access level"},
        {"1.01;X;;0;0;1;0;0;Q;1;D;2\n", "unknown attribute"},
        {"1.01;X;;0;0;1;0;0;;1;D\n", "12 or 13 fields"},
        {"1.01;X;;0;0;1;0;0;;1;D;2\n1.01;Y;;0;0;1;0;0;;1;D;2\n", "defined twice"},
        {"1.01;X;;0;0;99999999999;0;0;;1;D;2\n", "bad minimum"},
        {"model.colour=red\n", "unknown key"},
        {"model.variant=\n", "needs a text"},
        {"model.variant=V;1.41\n1.41;Jog;rpm;2;-3000;3000;100;0;V;4;D;3\n", "<g.nn>=<value>"},
        {"model.variant=V;1.42=5\n1.41;Jog;rpm;2;-3000;3000;100;0;V;4;D;3\n", "names no parameter"},
        {"model.variant=V;1.41=3000.01\n1.41;Jog;rpm;2;-3000;3000;100;0;V;4;D;3\n", "range"},
        {"model.capture=9\n", "model.capture is a number from 10 to 32767"},
        {"model.capture=32768\n", "model.capture is a number"},
        {"model.capture=long\n", "model.capture is a number"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadModelDef(Write("b.model", std::string(kHeader) + c.body), &error)) << c.body;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        // The message has to name the file, followed by a colon, as well as the reason.
        EXPECT_NE(error.find("b.model:"), std::string::npos) << error;
    }
    std::string error;
    // The parameter line is valid by itself; the file fails because the header keys are absent.
    EXPECT_FALSE(LoadModelDef(Write("c.model", "1.01;X;;0;0;1;0;0;;1;D;2\n"), &error));
    EXPECT_NE(error.find("required"), std::string::npos);
    EXPECT_FALSE(LoadModelDef(dir.filePath("missing.model").toStdString(), &error));
}

// A number that does not fit the raw 32-bit value is refused as the file's
// error, however far out of range it lies; the edges that fit still load.
TEST_F(DriveModelTest, NumbersThatDoNotFitAreRefused) {
    // Several numbers would look valid after a careless conversion: 18446744073709551617 is 2^64 +
    // 1 and wraps to 1 in 64 bits, and 0xFFFFFFFFFFFFFFFF cut to 32 bits is -1.
    // 92233720368547758.07 still fits 64 bits once scaled by 100, but not the 32-bit raw value.
    const struct {
        const char* number;
        bool twoDecimals; // format 4 (rpm, 2 places) in place of format 1 (no unit, none)
        bool fits;
        // Compared only when fits is true.
        std::int32_t raw;
    } cases[] = {
        {"2147483647", false, true, INT32_MAX},    {"-2147483648", false, true, INT32_MIN},
        {"21474836.47", true, true, INT32_MAX},    {"-21474836.48", true, true, INT32_MIN},
        {"2147483648", false, false, 0},           {"-2147483649", false, false, 0},
        {"21474836.48", true, false, 0},           {"12345678901234567890", false, false, 0},
        {"9223372036854775807", false, false, 0},  {"9223372036854775808", false, false, 0},
        {"-9223372036854775808", false, false, 0}, {"-9223372036854775809", false, false, 0},
        {"18446744073709551617", false, false, 0}, {"92233720368547758.07", true, false, 0},
        {"-92233720368547758.08", true, false, 0}, {"0x7FFFFFFFFFFFFFFF", true, false, 0},
        {"0xFFFFFFFFFFFFFFFF", false, false, 0},
    };
    for (const auto& c : cases) {
        const std::string v = c.number;
        // Minimum, maximum and default are all the same number, so the default cannot fall outside
        // the range and a refusal must come from the number itself.
        const std::string line = "1.01;X;" + std::string(c.twoDecimals ? "rpm;2;" : ";0;") + v + ";" + v +
                                 ";" + v + ";0;;" + (c.twoDecimals ? "4" : "1") + ";D;2\n";
        std::string error;
        const auto model = LoadModelDef(Write("n.model", std::string(kHeader) + line), &error);
        if (c.fits) {
            ASSERT_TRUE(model) << v << ": " << error;
            EXPECT_EQ(model->Find(1, 1)->max, c.raw) << v;
        } else {
            // The streamed part runs only if the expectation fails, which is when model holds
            // something to read.
            EXPECT_FALSE(model) << v << " loaded with max " << model->Find(1, 1)->max;
            EXPECT_NE(error.find("n.model:6: bad minimum"), std::string::npos) << v << ": " << error;
        }
    }
    // A choice value goes through the same parser.
    std::string error;
    // Wrapped to 64 bits, this choice value would be 1, which lies inside the range 0 to 2, so a
    // later range check could not catch it.
    EXPECT_FALSE(LoadModelDef(
        Write("n.model", std::string(kHeader) + "1.01;X;;0;0;2;0;0;;1;D;1;0:A|18446744073709551617:B\n"),
        &error));
    EXPECT_NE(error.find("bad choice"), std::string::npos) << error;
}

// Each group spans 0x100 from 0x4000 and each number takes two addresses: P1.98 is 0x4000 + 2 * 98
// = 0x40C4. Number 99 breaks the pattern and sits at the start of the next block, so P1.99 is
// 0x4100 and not 0x40C6, just below P2.1 at 0x4102.
TEST(ParamRegister, MatchesTheEditorsAddressColumn) {
    EXPECT_EQ(ParamRegister(1, 1), 0x4002);
    EXPECT_EQ(ParamRegister(1, 98), 0x40C4);
    EXPECT_EQ(ParamRegister(1, 99), 0x4100);
    EXPECT_EQ(ParamRegister(2, 1), 0x4102);
    EXPECT_EQ(ParamRegister(3, 99), 0x4300);
    EXPECT_EQ(ParamRegister(4, 99), 0x4400);
}
