/*
 * Looks up drive models in the catalogue and builds a set's entries from the chosen one. Lookups
 * return a ModelRef that shares ownership of the catalogue, so the definition stays valid as long
 * as the ref is held. BuildSetForModel sorts the parameters, has FillEntry turn each into an entry
 * in display units, and ends with ApplyOptionMarkers. Later steps, such as ApplyModelVariant, find
 * entries by group and number and convert between raw and display values through convertParaValue.
 */
#include "ParaSetModel.h"

#include "ModelNumber.h"
#include "ResultCodes.h"
#include "TextUtil.h"
#include "ValueFormat.h"
#include "ValueFormats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace cindral {
namespace {

// Bit 3 of the display format marks a defined entry, whatever its decimals.
constexpr std::int16_t kDefinedFormat = 0x08;
constexpr std::uint8_t kFlagShownWithoutLevel = 0x01;
constexpr std::uint8_t kFlagDefined = 0x02;
constexpr std::uint8_t kLibraryDriveOwned = 0x01;

// Falls back to the plain integer when the value format cannot convert the raw value.
std::string FormatRaw(const ParamDef& p, std::int32_t raw) {
    char text[kValueTextBytes] = {};
    double value = 0;
    if (convertParaValue(static_cast<unsigned short>(p.format), raw, &value, 0, nullptr, nullptr, nullptr,
                         text, 0, 0, 0) != kOk)
        return std::to_string(raw);
    return text;
}

// Parameters with choices get one line per choice, such as "0: off"; the others get one line, such
// as "0 .. 100 %" for limits 0 and 100 with unit %.
std::string RangeTextOf(const ParamDef& p) {
    std::string text;
    if (!p.choices.empty()) {
        for (const auto& [raw, choice] : p.choices) {
            if (!text.empty())
                text += '\n';
            text += FormatRaw(p, raw) + ": " + choice;
        }
        return text;
    }
    text = FormatRaw(p, p.min) + " .. " + FormatRaw(p, p.max);
    if (!p.unit.empty())
        text += " " + p.unit;
    return text;
}

void FillEntry(SPrdPara_Entry& e, const ParamDef& p) {
    const ValueFormat* format = FindValueFormat(p.format);
    // Turns raw units into display units: with a scale of 0.1, a raw default of 50 becomes 5.0, a
    // raw maximum of 1000 becomes 100.0, and one step is 0.1. An unknown format counts as
    // unscaled.
    const double scale = format ? format->scale : 1.0;
    std::memset(&e, 0, sizeof e);
    e.index = p.Index();
    CopyToBuffer(p.CodeText(), e.code, sizeof e.code);
    e.group = p.group;
    e.number = p.number;
    CopyToBuffer(p.name, e.name, sizeof e.name);
    // Two decimals give 0x0A and none give 0x08, so a defined entry is never 0, the value
    // FindEntry and ContentOfSet skip. Decimals are capped at 4 so they stay clear of the marker
    // bit.
    e.displayFormat = static_cast<std::int16_t>(kDefinedFormat | std::min(p.decimals, 4));
    e.valueFormat = static_cast<std::uint16_t>(p.format);
    e.notation = static_cast<std::uint8_t>(p.notation);
    e.defaultValue = p.defaultValue * scale;
    e.maximum = p.max * scale;
    e.minimum = p.min * scale;
    e.step = scale;
    e.flags = static_cast<std::uint8_t>(kFlagDefined | (p.visibleWithoutLevel ? kFlagShownWithoutLevel : 0));
    e.listKind = static_cast<std::uint8_t>(p.listKind);
    e.column8 = p.column8 ? 1 : 0;
    e.notEditable = p.notEditable ? 1 : 0;
    e.libraryFlags = p.readOnly ? kLibraryDriveOwned : 0;
    CopyToBuffer(p.unit, e.unit, sizeof e.unit);
    CopyToBuffer(FormatRaw(p, p.defaultValue), e.defaultText, sizeof e.defaultText);
    CopyToBuffer(RangeTextOf(p), e.rangeText, sizeof e.rangeText);
    e.value = e.defaultValue;
    e.referenceValue = e.defaultValue;
    // Provisional: ApplyOptionMarkers sets it from the option flags at the end of the build.
    e.optionMarker = 1;
    e.accessLevel = static_cast<std::int16_t>(p.access);
}

// Returns the first model in catalogue order that `pick` accepts. Without a match the ref still
// holds the catalogue but tests false.
template <typename Pick> ModelRef Pick1(Pick&& pick) {
    ModelRef ref;
    ref.models = Models();
    for (const auto& model : ref.models->catalog.Models()) {
        if (pick(*model)) {
            ref.def = model.get();
            return ref;
        }
    }
    return ref;
}

} // namespace

ModelRef FindModel(int series, std::int32_t code) {
    return Pick1([&](const ModelDef& m) { return m.code == code && (series < 0 || m.series == series); });
}

int ModelCodeOfModel(const ModelDef& model) {
    const ParamDef* p391 = model.Find(3, 91);
    return p391 ? static_cast<std::int16_t>(p391->defaultValue) : -1;
}

int ModelNumberOfModel(const ModelDef& model) {
    const int code = ModelCodeOfModel(model);
    // A negative code, including the −1 for a missing P3.91, gives no model number.
    return code < 0 ? -1 : ModelNumberOf(model.series, static_cast<std::int16_t>(code), model.code);
}

ModelRef ModelByNumber(int modelNumber) {
    // Models without a number report −1, so a negative search value would otherwise match one of
    // them.
    if (modelNumber < 0)
        return {};
    return Pick1([&](const ModelDef& m) { return ModelNumberOfModel(m) == modelNumber; });
}

ModelRef DefaultModelOfSeries(int series) {
    ModelRef best;
    best.models = Models();
    for (const auto& model : best.models->catalog.Models()) {
        // Pairs compare the type first and the code second: type 1 with code 30 wins over type 2
        // with code 10. On a tie the earlier model stays.
        if (model->series == series &&
            (!best.def || std::pair(model->type, model->code) < std::pair(best.def->type, best.def->code)))
            best.def = model.get();
    }
    return best;
}

ModelRef ModelOfSet(const SPrdPara_Data* set) {
    // Without the mark, the kind and model code in the header were not written by BuildSetForModel
    // and must not be used for a lookup.
    if (!set || set->builtMark != kSetBuiltMark)
        return {};
    return FindModel(set->setKind, set->modelCode);
}

ModelRef ModelByText(int series, const std::string& text) {
    // An empty text would match a model whose own text is empty.
    if (text.empty())
        return {};
    return Pick1([&](const ModelDef& m) {
        return (series < 0 || m.series == series) && (m.text == text || RomTextOf(m) == text);
    });
}

std::string RomTextOf(const ModelDef& model) {
    std::string text = std::string(kRomPrefix) + "-";
    // Series 0 and 1 put the last four digits of the code before the ROM name: code 7 gives
    // "ROM-0007…", code 12345 gives "ROM-2345…".
    if (model.series == 0 || model.series == 1) {
        char code[16];
        std::snprintf(code, sizeof code, "%04d", static_cast<int>(model.code % 10000));
        text += code;
    }
    return text + model.rom + " " + model.text;
}

void BuildSetForModel(SPrdPara_Data* set, const ModelDef& model) {
    // Sorts pointers, since the catalogue's models are shared and const. The order matters beyond
    // display: ApplyOptionMarkers forms its groups from neighbouring entries.
    std::vector<const ParamDef*> params;
    for (const ParamDef& p : model.params)
        params.push_back(&p);
    std::sort(params.begin(), params.end(), [](const ParamDef* a, const ParamDef* b) {
        return a->group != b->group ? a->group < b->group : a->number < b->number;
    });
    // Cuts after sorting, so the lowest groups and numbers are the ones kept.
    if (params.size() > static_cast<std::size_t>(kMaxParaEntries))
        params.resize(kMaxParaEntries);

    CopyToBuffer(RomTextOf(model), set->modelText, sizeof set->modelText);
    set->setKind = model.series;
    set->modelCode = model.code;
    set->modelType = model.type;
    set->modelVariant = 0;
    set->builtMark = kSetBuiltMark;
    set->headerBlock = 0;
    set->headerBlockEnd = 0;
    set->entriesInUse = static_cast<std::int32_t>(params.size());
    for (std::size_t i = 0; i < params.size(); ++i)
        FillEntry(set->entries[i], *params[i]);
    // Removes entries left from a larger model built in this set before; with 1,500 parameters the
    // length is 0.
    std::memset(static_cast<void*>(&set->entries[params.size()]), 0,
                (kMaxParaEntries - params.size()) * sizeof(SPrdPara_Entry));
    // Uses the flags now in the header; a caller that changes them afterwards must call this
    // again.
    ApplyOptionMarkers(set);
}

void ApplyModelVariant(SPrdPara_Data* set, const ModelDef& model, int selection) {
    // Selections start at 1; 0 or a number out of range means no variant, so defaults apply
    // throughout.
    const ModelVariant* chosen = selection >= 1 && selection <= static_cast<int>(model.variants.size())
                                     ? &model.variants[selection - 1]
                                     : nullptr;
    // Walks the values of all variants, not just the chosen one, so a parameter set by an earlier
    // selection returns to its default. If variant 1 sets a parameter to 5 and variant 2 leaves it
    // out, choosing 2 restores the default.
    for (const ModelVariant& variant : model.variants) {
        for (const ModelVariant::Value& v : variant.values) {
            const ParamDef* p = model.Find(v.group, v.number);
            const int entry = FindEntry(set, v.group, v.number);
            if (!p || entry == 0)
                continue;
            std::int32_t raw = p->defaultValue;
            if (chosen)
                for (const ModelVariant::Value& c : chosen->values)
                    if (c.group == v.group && c.number == v.number)
                        raw = c.raw;
            SPrdPara_Entry& e = set->entries[entry - 1];
            double value = 0;
            // Only a real difference sets the change mark; an equal value leaves an existing mark
            // as it is.
            if (ValueOfRaw(e, raw, value) && value != e.value) {
                e.value = value;
                e.changed = 1;
            }
        }
    }
}

void ApplyOptionMarkers(SPrdPara_Data* set) {
    const int count = EntriesInUse(set);
    int group = -1;
    char previous = '\0';
    for (int i = 1; i <= count; ++i) {
        SPrdPara_Entry& e = set->entries[i - 1];
        // Codes "101", "102", "201" fall into groups 0, 0, 1. The test for group < 0 opens the
        // first group even if its code is empty and so equals the initial `previous`.
        if (group < 0 || e.code[0] != previous)
            ++group;
        previous = e.code[0];
        e.optionMarker = group >= kOptionFlagCount || set->optionFlags[group] != 0 ? 1 : 0;
    }
    // An empty set leaves group at −1 and counts 0 groups; the count is capped at the number of
    // flags.
    set->optionGroupCount = std::min(group + 1, kOptionFlagCount);
}

// The result is 1-based, so callers subtract 1 to index `entries` and must treat 0 as not found.
int FindEntry(const SPrdPara_Data* set, int group, int number) {
    const int count = EntriesInUse(set);
    for (int i = 1; i <= count; ++i) {
        const SPrdPara_Entry& e = set->entries[i - 1];
        if (e.group == group && e.number == number && e.displayFormat != 0)
            return i;
    }
    return 0;
}

// Leaves `raw` untouched on failure, as the conversion goes into a local first.
bool RawOfValue(const SPrdPara_Entry& entry, double value, std::int32_t& raw) {
    int converted = 0;
    if (convertParaValue(entry.valueFormat, 0, nullptr, value, &converted, nullptr, nullptr, nullptr, 0, 0,
                         0) != kOk)
        return false;
    raw = converted;
    return true;
}

bool ValueOfRaw(const SPrdPara_Entry& entry, std::int32_t raw, double& value) {
    return convertParaValue(entry.valueFormat, raw, &value, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0) ==
           kOk;
}

// The entry stores its limits in display units, so they are converted back and compared as
// integers: a maximum of 100.0 at scale 0.1 is raw 1000. If either limit does not convert, no
// value is in range.
bool RawInRange(const SPrdPara_Entry& entry, std::int32_t raw) {
    std::int32_t low = 0, high = 0;
    if (!RawOfValue(entry, entry.minimum, low) || !RawOfValue(entry, entry.maximum, high))
        return false;
    return raw >= low && raw <= high;
}

} // namespace cindral
