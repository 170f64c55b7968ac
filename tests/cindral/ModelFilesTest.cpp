// The shipped drive models and the catalogue the program reads them through.
#include "DriveModel.h"
#include "IniFile.h"
#include "ModelCatalogue.h"
#include "TestEnvironment.h"
#include "ValueFormats.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <vector>

using namespace cindral;

namespace {

// Reads the model files of the source tree and holds them to what the rest of the program relies
// on: servo types, identity parameters, value ranges and tuning defaults. The shipped-model tests
// that need the catalogue share one copy, loaded on first use and then kept, so load errors are
// reported in whichever test asks first. The later tests leave that copy alone: one feeds small
// hand-written files to LoadModelDef, the other calls Models() against temporary program folders
// to show when the catalogue is read again.
const ModelCatalog& Shipped() {
    static ModelCatalog catalog = [] {
        ModelCatalog c;
        std::vector<std::string> errors;
        c.Load(QUILLMARK_SOURCE_DIR "/data/models", &errors);
        for (const auto& e : errors)
            ADD_FAILURE() << e;
        return c;
    }();
    return catalog;
}

// Fills the models folder under the temporary program folder. A failed ASSERT_TRUE returns from
// this helper alone, so the calling test goes on and finds the shortage through its own count of
// models.
void CopyShippedModels(const testsupport::TempProgramFolder& folder) {
    QDir().mkpath(QString::fromStdString(folder.FilePath("models")));
    const QDir models(QStringLiteral(QUILLMARK_SOURCE_DIR "/data/models"));
    for (const QString& name : models.entryList({QStringLiteral("*.model")}, QDir::Files)) {
        const QString target = QString::fromStdString(folder.FilePath("models/")) + name;
        // QFile::copy does not overwrite and returns false when the target exists, so a file
        // already in place has to be accepted first.
        ASSERT_TRUE(QFile::exists(target) || QFile::copy(models.filePath(name), target));
    }
}

} // namespace

// File New makes a set of series 1 for servo type 0 and of series 0 for every
// other type, so a servo type stands for the series of its models.
TEST(ShippedModels, EachModelBelongsToAServoTypeOfItsSeries) {
    const std::string ini = QUILLMARK_SOURCE_DIR "/data/BrenloSRV.ini";
    // A missing key counts as 0 servo types, and the range check on the first model then fails
    // with a clear message. Text that is not a number makes std::stoi throw instead.
    const int count = std::stoi(platform::iniRead(ini, "ServoType", "NumOfServo").value_or("0"));
    ASSERT_EQ(Shipped().Models().size(), 7u);
    std::vector<int> modelsOfType(static_cast<std::size_t>(std::max(count, 0)), 0);
    for (const auto& model : Shipped().Models()) {
        ASSERT_GE(model->type, 0) << model->name;
        ASSERT_LT(model->type, count) << model->name;
        EXPECT_EQ(model->series, model->type == 0 ? 1 : 0) << model->name;
        // The two ASSERT checks above keep the type within 0 to count - 1, so this index stays
        // inside the vector.
        ++modelsOfType[static_cast<std::size_t>(model->type)];
        const auto typeName = platform::iniRead(ini, "ServoType", "Servo" + std::to_string(model->type));
        ASSERT_TRUE(typeName) << model->name;
        // The first two letters of the model name stand for its series here: for QA100, the name
        // of its servo type must contain "QA".
        EXPECT_NE(typeName->find(model->name.substr(0, 2)), std::string::npos)
            << "the tab " << *typeName << " names the series of " << model->name;
        EXPECT_EQ(model->rom.size(), 4u);
        EXPECT_GE(model->params.size(), 30u) << model->name;
        EXPECT_LE(model->params.size(), 250u) << model->name;
    }
    // The loop above starts from the models and cannot notice a servo type that no model uses;
    // this one does.
    for (int type = 0; type < count; ++type)
        EXPECT_GT(modelsOfType[static_cast<std::size_t>(type)], 0)
            << "servo type " << type << " has no model";
}

TEST(ShippedModels, IdentityOfEachModel) {
    const struct {
        const char* name;
        int code, kind, family, model;
    } cases[] = {
        {"QA100", 1010, 0, 0, 100}, {"QA200", 1020, 0, 0, 200}, {"QB300", 1030, 0, 0, 300},
        {"QB500", 1050, 0, 0, 500}, {"QE600", 4970, 1, 1, 600}, {"QS700", 49, 1, 0, 700},
        {"QS800", 4980, 1, 2, 800},
    };
    for (const auto& c : cases) {
        const ModelDef* model = Shipped().ByCode(c.code);
        ASSERT_TRUE(model) << c.name;
        EXPECT_EQ(model->name, c.name);
        EXPECT_EQ(model->kind, c.kind) << c.name;
        EXPECT_EQ(model->Family(), c.family) << c.name;
        // The drive reports its identity through these read-only parameters.
        const ParamDef* code = model->Find(3, 99);
        const ParamDef* number = model->Find(3, 91);
        // A missing parameter is a null pointer, so the test has to stop here before the defaults
        // are read. P3.90 needs to exist, but its value is not compared.
        ASSERT_TRUE(code && number && model->Find(3, 90)) << c.name;
        EXPECT_EQ(code->defaultValue, c.code) << c.name;
        EXPECT_EQ(number->defaultValue, c.model) << c.name;
        EXPECT_TRUE(code->readOnly && number->readOnly) << c.name;
    }
}

TEST(ShippedModels, EveryParameterTheProgramWritesAcceptsItsValues) {
    // The values the windows write, as raw values.
    const struct {
        int group, number;
        std::vector<std::int32_t> values;
    } writes[] = {
        {1, 15, {1, 40}},
        {1, 24, {INT32_MIN + 1, 0, INT32_MAX}},
        {1, 41, {-300000, -100, 100, 300000}},
        {1, 43, {0, 3000}},
        {1, 44, {0, 3000}},
        {1, 45, {0, 300}},
        {1, 46, {0, 300}},
        {1, 47, {0, 10000}},
        {1, 48, {0, 10000}},
        {1, 77, {0, 1}},
        {2, 1, {0, 5}},
        {2, 42, {0, 1}},
        {2, 74, {0, 1}},
        {2, 97, {1, 2}},
        {3, 98, {0, 9999}},
        {4, 3, {0, 1}},
        {4, 29, {0, 1}},
    };
    for (const auto& model : Shipped().Models()) {
        for (const auto& w : writes) {
            // Group and number together name a parameter, so {1, 41} is P1.41. The same table is
            // applied to both series, which means a model lacking one of these parameters fails.
            const ParamDef* p = model->Find(w.group, w.number);
            ASSERT_TRUE(p) << model->name << " P" << w.group << "." << w.number;
            EXPECT_FALSE(p->readOnly) << model->name << " P" << w.group << "." << w.number;
            // The limits are raw counts, not displayed values: P1.41 has two decimals, so 300000
            // stands for 3000.00 rpm.
            for (std::int32_t v : w.values)
                EXPECT_TRUE(p->InRange(v)) << model->name << " P" << w.group << "." << w.number << " = " << v;
        }
        // The terminal assignments the monitor pages read.
        for (int n = 1; n <= 24; ++n)
            EXPECT_TRUE(model->Find(3, n)) << model->name << " P3." << n;
        for (int n = 51; n <= 71; ++n)
            EXPECT_TRUE(model->Find(3, n)) << model->name << " P3." << n;
        for (const ParamDef& p : model->params) {
            // A parameter of this list kind offers its values as choices, and an empty list would
            // leave nothing to pick.
            if (p.listKind == 1) {
                EXPECT_FALSE(p.choices.empty()) << model->name << " P" << p.group << "." << p.number;
            }
            // A drive that comes up refusing every write is no use: no input
            // is assigned "edit permit" (function 55) by default.
            if (p.group == 3 && p.number <= 24) {
                // The comparison takes the last two digits, so a default of 155 is refused just as
                // 55 is: 155 % 100 = 55.
                EXPECT_NE(p.defaultValue % 100, 55) << model->name;
            }
        }
    }
}

// The easy tuning dialog clamps its six values to these raw ranges and stands
// for these defaults after a failed read; every drive takes exactly them.
TEST(ShippedModels, EasyTuningParametersHaveTheTuningDialogsRangesAndDefaults) {
    const struct {
        int number;
        std::int32_t min, max, defaultValue;
    } tuning[] = {
        {20, 1, 20000, 200}, {21, 1000, 300000, 50000}, {22, 0, 5000, 1500},
        {23, 0, 2, 0},       {37, 0, 999999, 1000},     {38, 0, 999999, 1000},
    };
    for (const auto& model : Shipped().Models()) {
        for (const auto& t : tuning) {
            SCOPED_TRACE(model->name + " P1." + std::to_string(t.number));
            const ParamDef* p = model->Find(1, t.number);
            // The checks below dereference the pointer, so a model without the parameter ends the
            // test here, with the trace naming both.
            ASSERT_TRUE(p);
            EXPECT_FALSE(p->readOnly);
            EXPECT_EQ(p->min, t.min);
            EXPECT_EQ(p->max, t.max);
            EXPECT_EQ(p->defaultValue, t.defaultValue);
        }
    }
}

// Writes the same header with one parameter line per case and loads it. The first line is
// accepted, and the others differ from it in a single field, the unit or the value format, so the
// refusal can be put down to that field.
TEST(ShippedModels, AParameterMustMatchItsValueFormat) {
    QTemporaryDir dir;
    const std::string header = "model.name=T\nmodel.code=1\nmodel.rom=T100\n";
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"1.20;Speed;rpm;0;0;6000;0;0;V;12;D;2", nullptr},
        {"1.20;Speed;rpm;0;0;6000;0;0;V;4;D;2", "has 2 decimals"}, // format 4 counts hundredths
        {"1.20;Speed;rps;0;0;6000;0;0;V;12;D;2", "unit 'rpm'"},
        {"1.20;Speed;rpm;0;0;6000;0;0;V;99;D;2", "value format 99 is unknown"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.filePath(QStringLiteral("t.model")).toStdString();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadModelDef opens it. Opening it again truncates the previous case's
        // text.
        std::ofstream(path) << header << c.line << "\n";
        std::string error;
        const auto model = LoadModelDef(path, &error);
        // A null reason marks the line that must load; it also has to skip the search below, which
        // needs a real string.
        if (!c.why) {
            EXPECT_TRUE(model) << error;
            continue;
        }
        EXPECT_FALSE(model) << c.line;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(ModelCatalogue, ReadOnceFromTheConfigurationFolder) {
    testsupport::TempProgramFolder folder;
    CopyShippedModels(folder);
    const auto first = Models();
    EXPECT_EQ(first->folder, folder.FilePath("models/"));
    EXPECT_EQ(first->catalog.Models().size(), 7u);
    EXPECT_TRUE(first->errors.empty());
    ASSERT_TRUE(first->catalog.ByCode(4970));
    EXPECT_EQ(first->catalog.ByCode(4970)->name, "QE600");
    // A file added later is not read: the catalogue is read once.
    folder.WriteFile("models/Extra.model", "model.name=X\nmodel.code=5\nmodel.rom=X100\n");
    // Comparing addresses rather than contents proves that the same object came back, not an equal
    // one read afresh.
    EXPECT_EQ(Models().get(), first.get());

    // Another configuration folder has its own models, and their errors.
    testsupport::TempProgramFolder other(false);
    QDir().mkpath(QString::fromStdString(other.FilePath("models")));
    // The file has a name but neither code nor rom, so it must end up as one error and not as a
    // model.
    other.WriteFile("models/Broken.model", "model.name=B\n");
    const auto second = Models();
    EXPECT_NE(second.get(), first.get());
    EXPECT_TRUE(second->catalog.Models().empty());
    ASSERT_EQ(second->errors.size(), 1u);
    // The error has to carry the file name, so that a user with many model files can tell which
    // one to mend.
    EXPECT_NE(second->errors[0].find("Broken.model"), std::string::npos);
}
