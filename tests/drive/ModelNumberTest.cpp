// The model cell of every shipped model: a drive of each model on the line,
// its P3.91 and P3.99 and its series as the drive reports them, composed into
// the model number, name the model.
#include "MonitorValueFormat.h"

#include "Cindral.h"
#include "CommSetting.h"
#include "DriveSimulator.h"
#include "Link.h"
#include "ModelNumber.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <string>
#include <vector>

namespace {

struct ShippedModel {
    std::string name, rom;
};

// ASSERT cannot be used in a function that returns a value, so a failed open is recorded with
// EXPECT and the file still adds an entry, with empty strings.
std::vector<ShippedModel> ShippedModels() {
    std::vector<ShippedModel> models;
    const QDir dir(QStringLiteral(QUILLMARK_SOURCE_DIR "/data/models"));
    for (const QString& file : dir.entryList({QStringLiteral("*.model")}, QDir::Files)) {
        QFile f(dir.filePath(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        ShippedModel model;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // 11 and 10 are the lengths of the two keys with their equals signs, so mid leaves
            // just the value.
            if (line.startsWith(QLatin1String("model.name=")))
                model.name = line.mid(11).toStdString();
            if (line.startsWith(QLatin1String("model.rom=")))
                model.rom = line.mid(10).toStdString();
        }
        models.push_back(model);
    }
    return models;
}

} // namespace

TEST(ModelNumber, EveryShippedModelNamesItself) {
    testsupport::TempProgramFolder folder;
    const std::vector<ShippedModel> models = ShippedModels();
    // Without this floor an empty model folder would let the loops below pass with nothing
    // checked.
    ASSERT_GE(models.size(), 6u);
    sim::SimulatorOptions options;
    options.stations.clear();
    // Model i answers at station i + 1; the reading loop below counts on the same numbering.
    for (std::size_t i = 0; i < models.size(); ++i)
        options.stations.push_back({static_cast<int>(i) + 1, models[i].name});
    sim::DriveSimulator simulator(options);
    std::string error;
    ASSERT_TRUE(simulator.Start(&error)) << error;
    SCommSetting setting;
    setting.port = simulator.PortPath();
    setting.responseTimeoutMs = 300;
    ASSERT_EQ(setCommSetting(&setting), 0);

    for (std::size_t i = 0; i < models.size(); ++i) {
        const int station = static_cast<int>(i) + 1;
        SCOPED_TRACE(models[i].name);
        int p391 = 0, p399 = 0, kind = -1;
        ASSERT_EQ(readParaValue(station, 3, 91, &p391, nullptr), 0);
        ASSERT_EQ(readParaValue(station, 3, 99, &p399, nullptr), 0);
        ASSERT_EQ(getDriveKind(station, &kind), 0);
        // P3.91 is narrowed to a signed 16-bit value first, so a reading of 65535 would count as
        // -1. P3.99 goes in whole, here and again as the formatter's last argument.
        const int number = cindral::ModelNumberOf(kind, static_cast<std::int16_t>(p391), p399);
        EXPECT_EQ(FormatMonitorValue(20, number, p399).toStdString(),
                  models[i].name + " ROM " + models[i].rom);
    }
    drivecall::ClosePort();
}
