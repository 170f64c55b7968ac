// Drive model definitions: what a drive model is (code, kind, type, ROM) and
// its parameters with their names, units, ranges, defaults and attributes.
// One text file per model in the models folder of the configuration
// (data/models/*.model); the format is described in data/models/README.md.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cindral {

struct ParamDef {
    int group = 0;  // 1..4
    int number = 0; // 1..99
    std::string name;
    std::string unit;
    int decimals = 0;              // raw = display value × 10^decimals
    std::int32_t min = 0;          // raw
    std::int32_t max = 0;          // raw
    std::int32_t defaultValue = 0; // raw
    int access = 0;                // 0 everybody, 1 level 1 or 2, 2 level 2
    bool readOnly = false;         // the drive refuses writes (-79)
    bool notEditable = false;      // the editor does not edit it by double-click
    bool visibleWithoutLevel = false;
    bool column8 = false; // the chart's column-8 attribute
    int format = 0;       // value format id
    int notation = 0;     // 0 decimal, 1 hexadecimal, 2 hexadecimal of the raw value
    int listKind = 2;     // 2, 3, 4, 5, 12, 14 numeric; others a list of choices
    std::vector<std::pair<std::int32_t, std::string>> choices;

    // Entry index 99 × (group − 1) + number.
    int Index() const { return 99 * (group - 1) + number; }
    // The code text: group digit (2g−1 for numbers up to 50, 2g above) and two digits.
    std::string CodeText() const;
    bool InRange(std::int32_t raw) const { return raw >= min && raw <= max; }
};

// A variant of a model (a motor combination, say): its text in the variant
// list and the parameter values it brings, raw.
struct ModelVariant {
    std::string text;
    struct Value {
        int group = 0;
        int number = 0;
        std::int32_t raw = 0;
    };
    std::vector<Value> values;
};

struct ModelDef {
    std::string name;             // e.g. "QA100"
    std::string text;             // long model text
    std::int32_t code = 0;        // the value of P3.99
    int kind = 0;                 // 1: script-capable series
    int type = 0;                 // servo-type index of the main configuration file
    int series = 0;               // set kind written into parameter sets
    std::string rom;              // ROM version, 4 characters
    bool io16 = false;            // 16 inputs / 16 outputs (model.io=16/16), else 8 / 5
    int captureSamples = 500;     // samples of a triggered trace capture
    std::vector<ParamDef> params; // in file order
    // Variants 1, 2, ... of the variant list; variant 0 is the model itself.
    std::vector<ModelVariant> variants;

    const ParamDef* Find(int group, int number) const;
    // Family by model code: 1 EtherCAT (mod 100 in 70..79), 2 CANopen (80..89), else 0.
    int Family() const;
};

// Reads one model file; on failure returns nothing and says why in `error`.
[[nodiscard]] std::optional<ModelDef> LoadModelDef(const std::string& path, std::string* error = nullptr);

// Every model file of a folder, by name and by code.
class ModelCatalog {
public:
    // Reads the *.model files of the folder; returns how many were read.
    // Files that fail are reported in `errors` and left out.
    int Load(const std::string& folder, std::vector<std::string>* errors = nullptr);

    const ModelDef* ByName(const std::string& name) const;
    const ModelDef* ByCode(std::int32_t code) const;
    const ModelDef* ByType(int type) const;
    const std::vector<std::shared_ptr<const ModelDef>>& Models() const { return m_models; }

private:
    std::vector<std::shared_ptr<const ModelDef>> m_models;
};

// Register address of parameter P<group>.<number> on the link (docs/link-protocol.md).
inline int ParamRegister(int group, int number) {
    const int i = 99 * (group - 1) + number;
    return 0x4000 + 256 * (i / 99) + 2 * (i % 99);
}

} // namespace cindral
