// The shipped servo-type files, read as the trial-run window and the
// multi-drive monitor read them, against the simulated drive that serves
// their monitor slots.
#include "DriveDamping.h"
#include "DriveTerminals.h"
#include "DriveTestFixture.h"
#include "IniFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace simtest {
namespace {

const std::string kDataFolder = QUILLMARK_SOURCE_DIR "/data/";

// A key's value as a whole decimal integer; nothing when absent or not one.
std::optional<int> IntKey(const std::string& path, const std::string& section, const std::string& key) {
    const auto text = platform::iniRead(path, section, key);
    if (!text)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

std::string Key(const char* stem, int i, const char* suffix = "") {
    return stem + std::to_string(i) + suffix;
}

// The servo-type files the main file names, English and Chinese, by type.
struct TypeFile {
    int type;
    std::string path;
};
std::vector<TypeFile> ShippedTypeFiles() {
    const std::string main = kDataFolder + "BrenloSRV.ini";
    const auto count = IntKey(main, "ServoType", "NumOfServo");
    EXPECT_TRUE(count && *count > 0);
    std::vector<TypeFile> files;
    for (int type = 0; count && type < *count; ++type)
        for (const char* suffix : {"_ENG", ""}) {
            const auto name = platform::iniRead(main, "INIFILE", Key("IniFile", type, suffix));
            EXPECT_TRUE(name && !name->empty()) << "IniFile" << type << suffix;
            if (name)
                files.push_back({type, kDataFolder + *name});
        }
    return files;
}

// The value types FormatMonitorValue defines: scaled numbers 0..11, model
// name 20, alarm 21, drive state 22, control mode 23.
bool IsNumberType(int type) {
    return type >= 0 && type <= 11;
}

std::size_t Characters(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

using ShippedServoTypeFiles = DriveFixture;

TEST_F(ShippedServoTypeFiles, TrialItemsNameSlotsTheDriveServesWithNumberFormats) {
    int trialFiles = 0;
    for (const TypeFile& file : ShippedTypeFiles()) {
        if (file.type != 0)
            continue;
        ++trialFiles;
        SCOPED_TRACE(file.path);
        const std::string section = "TrialRunItem";
        const auto interval = IntKey(file.path, section, "Mon_Interval");
        ASSERT_TRUE(interval);
        EXPECT_GE(*interval, 300);
        for (int i = 1; i <= 20; ++i) {
            SCOPED_TRACE("Mon_Item" + std::to_string(i));
            const auto slot = IntKey(file.path, section, Key("Mon_Item", i, "_Addr"));
            const auto format = IntKey(file.path, section, Key("Mon_Item", i, "_Format"));
            const auto name = platform::iniRead(file.path, section, Key("Mon_Item", i, "_Name"));
            ASSERT_TRUE(slot && format && name);
            EXPECT_FALSE(name->empty());
            EXPECT_TRUE(platform::iniRead(file.path, section, Key("Mon_Item", i, "_Unit")));
            EXPECT_TRUE(IsNumberType(*format)) << *format;
            // The drive answers the item number with that slot's value.
            ASSERT_GE(*slot, 0);
            ASSERT_LT(*slot, 32);
            const std::int32_t pinned = -1000003 * (*slot + 1);
            drive.PinMonitorSlot(*slot, pinned);
            const auto item = static_cast<std::uint8_t>(*slot);
            const sim::Bytes reply = Run(0x07, {item, item, item, item});
            drive.PinMonitorSlot(*slot, std::nullopt);
            ASSERT_EQ(reply.size(), 2u + 16);
            EXPECT_EQ(Status(reply), 0);
            EXPECT_EQ(I32(reply, 2), pinned);
        }
        for (int k = 1; k <= 4; ++k) {
            const auto index = IntKey(file.path, section, Key("Monitor_Index", k));
            ASSERT_TRUE(index) << "Monitor_Index" << k;
            EXPECT_GE(*index, 0);
            EXPECT_LT(*index, 20);
        }
    }
    EXPECT_EQ(trialFiles, 2) << "English and Chinese";
}

// The position of a multi-monitor item decides its source: 0 the connection
// name, 1 the station, 2 the model, 3 the alarm, 4 the drive state, 5 the
// control mode, then the monitor slots. Its data type has to fit that source.
TEST(ShippedServoTypeFilesItems, MultiMonitorItemsFitTheirSources) {
    const std::vector<TypeFile> files = ShippedTypeFiles();
    ASSERT_FALSE(files.empty());
    for (const TypeFile& file : files) {
        SCOPED_TRACE(file.path);
        const std::string section = "MultiMonitorItem";
        const auto count = IntKey(file.path, section, "NumOfItem");
        ASSERT_TRUE(count);
        EXPECT_EQ(*count, 27);
        for (int i = 0; i < *count; ++i) {
            SCOPED_TRACE("Item" + std::to_string(i));
            const auto name = platform::iniRead(file.path, section, Key("Item", i));
            const auto mode = IntKey(file.path, section, Key("Mode", i));
            const auto type = IntKey(file.path, section, Key("DataType", i));
            ASSERT_TRUE(name && mode && type);
            EXPECT_FALSE(name->empty());
            EXPECT_LE(Characters(*name), 39u) << "the monitor shows 39 characters";
            const bool fixed = (*mode & 2) != 0;
            if (i < 2) {
                EXPECT_TRUE(fixed) << "the name and station are always shown";
            }
            if (!fixed) {
                const auto check = IntKey(file.path, section, Key("Check", i));
                ASSERT_TRUE(check);
                EXPECT_TRUE(*check == 0 || *check == 1);
            }
            if (i >= 2 && i <= 5) {
                EXPECT_EQ(*type, 18 + i);
            } else if (i > 5) {
                EXPECT_TRUE(IsNumberType(*type)) << *type;
            }
        }
    }
}

// The Chinese file of a type differs from the English one in its texts only.
TEST(ShippedServoTypeFilesItems, BothLanguagesHoldTheSameItems) {
    const std::vector<TypeFile> files = ShippedTypeFiles();
    for (std::size_t f = 0; f + 1 < files.size(); f += 2) {
        const std::string& english = files[f].path;
        const std::string& chinese = files[f + 1].path;
        SCOPED_TRACE(english + " / " + chinese);
        const auto count = IntKey(english, "MultiMonitorItem", "NumOfItem");
        ASSERT_TRUE(count);
        EXPECT_EQ(IntKey(chinese, "MultiMonitorItem", "NumOfItem"), count);
        for (int i = 0; i < *count; ++i)
            for (const char* stem : {"Mode", "Check", "DataType"})
                EXPECT_EQ(IntKey(chinese, "MultiMonitorItem", Key(stem, i)),
                          IntKey(english, "MultiMonitorItem", Key(stem, i)))
                    << stem << i;
        if (files[f].type != 0)
            continue;
        for (int i = 1; i <= 20; ++i)
            for (const char* suffix : {"_Addr", "_Format"})
                EXPECT_EQ(IntKey(chinese, "TrialRunItem", Key("Mon_Item", i, suffix)),
                          IntKey(english, "TrialRunItem", Key("Mon_Item", i, suffix)))
                    << "Mon_Item" << i << suffix;
    }
}

// The I/O pages' names: every function the simulated drive carries out is
// named, and nothing else but "no function" (0) and the normally-closed
// functions the contact rule names (inputs 7, 8, 10); the counts fit the
// 8-input/5-output page and the capacities the 100 codes.
TEST(ShippedServoTypeFilesItems, IoMonitorItemsNameTheDrivesFunctions) {
    using T = sim::DriveTerminals;
    const std::set<int> inputs = {0, 7, 8, 10, T::kInputEditPermit};
    const std::set<int> outputs = {T::kOutNone,       T::kOutReady,       T::kOutServoOn,
                                   T::kOutAlarm,      T::kOutInPosition,  T::kOutZeroSpeed,
                                   T::kOutHomingDone, T::kOutPositioning, T::kOutNoAlarm};
    const std::vector<TypeFile> files = ShippedTypeFiles();
    ASSERT_FALSE(files.empty());
    for (const TypeFile& file : files) {
        SCOPED_TRACE(file.path);
        const std::string section = "IOMonitorItem";
        EXPECT_EQ(IntKey(file.path, section, "EIControls"), 8);
        EXPECT_EQ(IntKey(file.path, section, "EOControls"), 5);
        EXPECT_EQ(IntKey(file.path, section, "EINumVal"), 100);
        EXPECT_EQ(IntKey(file.path, section, "EONumVal"), 100);
        for (const bool input : {true, false}) {
            std::set<int> named;
            for (int d = 0; d < 100; ++d) {
                const auto name =
                    platform::iniRead(file.path, section, Key(input ? "EIValName" : "EOValName", d));
                if (!name || name->empty())
                    continue;
                named.insert(d);
                EXPECT_LE(Characters(*name), input ? 79u : 59u) << d;
            }
            const std::set<int>& known = input ? inputs : outputs;
            EXPECT_TRUE(std::includes(named.begin(), named.end(), known.begin(), known.end()))
                << (input ? "inputs" : "outputs") << ": a function the drive knows has no name";
            if (!input) {
                EXPECT_EQ(named, outputs) << "only the output functions the drive drives";
            }
        }
    }
}

// Damping learning: a name for each of the drive's steps.
TEST(ShippedServoTypeFilesItems, DampingItemsNameEachLearningStep) {
    for (const TypeFile& file : ShippedTypeFiles()) {
        SCOPED_TRACE(file.path);
        const std::string section = "DampingMonitorItem";
        ASSERT_EQ(IntKey(file.path, section, "NumOfLearningStep"), sim::DriveDamping::kSteps);
        for (int d = 0; d < sim::DriveDamping::kSteps; ++d) {
            const auto name = platform::iniRead(file.path, section, Key("Step", d));
            ASSERT_TRUE(name) << d;
            EXPECT_FALSE(name->empty()) << d;
        }
        EXPECT_FALSE(platform::iniRead(file.path, section, Key("Step", sim::DriveDamping::kSteps)));
    }
}

// The Chinese and English files name the same function codes and steps.
TEST(ShippedServoTypeFilesItems, BothLanguagesNameTheSameFunctionsAndSteps) {
    const std::vector<TypeFile> files = ShippedTypeFiles();
    for (std::size_t f = 0; f + 1 < files.size(); f += 2) {
        const std::string& english = files[f].path;
        const std::string& chinese = files[f + 1].path;
        SCOPED_TRACE(english + " / " + chinese);
        for (const char* key : {"EIControls", "EOControls", "EINumVal", "EONumVal"})
            EXPECT_EQ(IntKey(chinese, "IOMonitorItem", key), IntKey(english, "IOMonitorItem", key)) << key;
        for (int d = 0; d < 100; ++d)
            for (const char* stem : {"EIValName", "EOValName"}) {
                const auto e = platform::iniRead(english, "IOMonitorItem", Key(stem, d));
                const auto c = platform::iniRead(chinese, "IOMonitorItem", Key(stem, d));
                EXPECT_EQ(e.has_value(), c.has_value()) << stem << d;
                if (e && c) {
                    EXPECT_NE(*e, *c) << stem << d << ": the Chinese file has Chinese texts";
                }
            }
        EXPECT_EQ(IntKey(chinese, "DampingMonitorItem", "NumOfLearningStep"),
                  IntKey(english, "DampingMonitorItem", "NumOfLearningStep"));
    }
}

// Every shipped drive model's servo type is one the main file names, with
// both its files there: the monitor windows read the items of that type.
TEST(ShippedServoTypeFilesItems, EveryShippedModelsServoTypeHasItsFiles) {
    std::set<int> typesWithFiles;
    for (const TypeFile& file : ShippedTypeFiles()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(file.path)) << file.path;
        typesWithFiles.insert(file.type);
    }
    int models = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kDataFolder + "models")) {
        if (entry.path().extension() != ".model")
            continue;
        ++models;
        std::ifstream in(entry.path());
        std::optional<int> type;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("model.type=", 0) == 0)
                type = std::stoi(line.substr(11));
        ASSERT_TRUE(type) << entry.path();
        EXPECT_TRUE(typesWithFiles.count(*type)) << entry.path() << ": servo type " << *type;
    }
    EXPECT_GT(models, 0);
}

// The trace window takes a drive's capture length from its servo-type file
// (Trig_Max_Data, 0 or missing for 500): every shipped model's simulated
// capture has the length its type's files give.
TEST(ShippedServoTypeFilesItems, EveryShippedModelsCaptureHasItsTypesLength) {
    cindral::ModelCatalog catalog;
    std::vector<std::string> errors;
    ASSERT_GT(catalog.Load(kDataFolder + "models", &errors), 0);
    EXPECT_TRUE(errors.empty());
    const std::vector<TypeFile> files = ShippedTypeFiles();
    for (const auto& model : catalog.Models())
        for (const TypeFile& file : files) {
            if (file.type != model->type)
                continue;
            const int length = IntKey(file.path, "Oscilloscope", "Trig_Max_Data").value_or(0);
            EXPECT_EQ(model->captureSamples, length == 0 ? 500 : length) << model->name << ", " << file.path;
        }
}

} // namespace
} // namespace simtest
