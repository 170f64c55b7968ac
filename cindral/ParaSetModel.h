// How a parameter set record is built from a drive model definition, and
// the conversions between an entry's display value and its raw drive value.
// Internal to the library's parameter-set calls.
#pragma once

#include "DriveModel.h"
#include "ModelCatalogue.h"
#include "ParaSetRecord.h"

#include <cstdint>
#include <memory>
#include <string>

namespace cindral {

// The model catalogue together with one of its models.
struct ModelRef {
    std::shared_ptr<const LoadedModels> models; // keeps `def` alive
    const ModelDef* def = nullptr;
    explicit operator bool() const { return def != nullptr; }
};

// The installed model of that code and series (series < 0: any).
ModelRef FindModel(int series, std::int32_t code);
// The installed model of that model number (ModelNumber.h).
ModelRef ModelByNumber(int modelNumber);
// The model number of a model, from its series, the default of its P3.91
// and its code; −1 for a model without P3.91.
int ModelNumberOfModel(const ModelDef& model);
// The 16-bit model code of a model's P3.91 (−1 without one).
int ModelCodeOfModel(const ModelDef& model);
// The standard model of a series: its lowest servo type, then its lowest code.
ModelRef DefaultModelOfSeries(int series);
// The model a set was built for; empty for a set no call has filled.
ModelRef ModelOfSet(const SPrdPara_Data* set);
// The installed model whose long text or ROM text equals `text`, of series
// `series` (< 0: any).
ModelRef ModelByText(int series, const std::string& text);

// The prefix of every ROM text (the library's text 3000, getLibString).
inline constexpr char kRomPrefix[] = "ROM";
// The ROM text of a model (getKindName flag 1).
std::string RomTextOf(const ModelDef& model);

// Rebuilds the set for `model`: header model fields, the entries in
// (group, number) order with their definitions and default values, every
// further entry cleared, the option markers from the option flags. Texts,
// comment and option flags of the header stay.
void BuildSetForModel(SPrdPara_Data* set, const ModelDef& model);

// Gives the set's entries the values of variant `selection` of `model` (0:
// the model itself): a parameter that some variant sets gets the chosen
// variant's value, or the model's default when the chosen one leaves it.
// A value that changes gets the change mark.
void ApplyModelVariant(SPrdPara_Data* set, const ModelDef& model, int selection);

// Marks each entry whose option group (a run of entries with the same code
// character) has its option flag set, and counts the groups into 5105.
// Groups past the 30th have no flag and stay enabled.
void ApplyOptionMarkers(SPrdPara_Data* set);

// The entry of P<group>.<number>, or 0.
int FindEntry(const SPrdPara_Data* set, int group, int number);

// Display value → raw drive value of an entry (false when not convertible).
[[nodiscard]] bool RawOfValue(const SPrdPara_Entry& entry, double value, std::int32_t& raw);
// Raw drive value → display value.
[[nodiscard]] bool ValueOfRaw(const SPrdPara_Entry& entry, std::int32_t raw, double& value);

// The entry's definition lies within its range when converted to raw.
bool RawInRange(const SPrdPara_Entry& entry, std::int32_t raw);

} // namespace cindral
