/*
 * Fills a set record from a model's defaults or a parameter file, and turns a set back into file
 * content. Both ways of filling first find the model, then let BuildSetForModel lay out the
 * entries; a load then puts the stored header texts, flags and values on top. Saving runs the
 * other way: ContentOfSet collects the header, the convertible entries and the option list, and
 * WriteFpdFile writes them. The option list lies outside the record and is reached through its
 * handle.
 */
#include "ParaSetFile.h"

#include "ParaSetHandles.h"
#include "ParaSetModel.h"
#include "ResultCodes.h"
#include "TextUtil.h"

#include <cstring>
#include <string>

namespace cindral {
namespace {

// strnlen stops at the field size, so a field filled to its last byte, with no terminator, is read
// without running into the next one.
std::string TextOf(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

// Asks for room for the full list, so a block registered with fewer than 133,760 bytes gives null,
// which callers treat as no list.
SPrdOptionRecord* OptionListOf(const SPrdPara_Data* set) {
    return static_cast<SPrdOptionRecord*>(ResolveParaBlock(set->optionListHandle, kOptionListBytes));
}

// Writes the records and the end mark after them; the rest of the list is cleared.
void FillOptionList(SPrdOptionRecord* list, const std::vector<FpdOptionRecord>& records) {
    if (!list)
        return;
    std::memset(static_cast<void*>(list), 0, kOptionListBytes);
    std::size_t i = 0;
    // i + 1 keeps one record free for the end mark: of 1,520 records at most 1,519 carry options,
    // and the mark then lands in the last one.
    for (; i < records.size() && i + 1 < static_cast<std::size_t>(kOptionRecords); ++i) {
        list[i].id = records[i].id;
        list[i].entry = records[i].entry;
        CopyToBuffer(records[i].text, list[i].text, sizeof list[i].text);
    }
    list[i].id = -1;
}

} // namespace

short NewDefaultParaSet(int kind, SPrdPara_Data* set) {
    ModelRef model;
    // A ROM text taken from a drive picks the model first; without a match the standard model of
    // the series is used.
    if (set->romTextSet == 1)
        model = ModelByText(kind, TextOf(set->romText, sizeof set->romText));
    if (!model)
        model = DefaultModelOfSeries(kind);
    // Returns before the set is touched, so a failed call leaves its old contents.
    if (!model)
        return kParaSetUnknownModel;
    BuildSetForModel(set, *model.def);
    std::memset(set->comment, 0, sizeof set->comment);
    FillOptionList(OptionListOf(set), {});
    return kOk;
}

short LoadParaSetFile(const char* path, int kind, SPrdPara_Data* set) {
    FpdContent content;
    if (const short code = ReadFpdFile(path, content); code != kOk)
        return code;
    // A negative kind accepts a file of any series.
    if (kind >= 0 && content.setKind != kind)
        return kParaSetOtherModel;
    const ModelRef model = FindModel(content.setKind, content.modelCode);
    if (!model)
        return kParaSetUnknownModel;

    // Every value is checked against the model before the set changes.
    std::vector<std::pair<const ParamDef*, const FpdEntry*>> values;
    for (const FpdEntry& e : content.entries) {
        const ParamDef* p = model.def->Find(e.group, e.number);
        if (!p || !p->InRange(e.raw))
            return kParaFileDamaged;
        values.emplace_back(p, &e);
    }

    BuildSetForModel(set, *model.def);
    // Must follow BuildSetForModel, which resets the variant to 0.
    set->modelVariant = content.modelVariant;
    CopyToBuffer(content.title, set->title, sizeof set->title);
    CopyToBuffer(content.stamp, set->stamp, sizeof set->stamp);
    CopyToBuffer(content.setName, set->setName, sizeof set->setName);
    CopyToBuffer(content.secondName, set->secondName, sizeof set->secondName);
    CopyToBuffer(content.romText, set->romText, sizeof set->romText);
    set->romTextSet = content.romTextSet ? 1 : 0;
    CopyToBuffer(content.comment, set->comment, sizeof set->comment);
    for (int g = 0; g < kOptionFlagCount; ++g)
        set->optionFlags[g] = content.optionFlags[static_cast<std::size_t>(g)];
    for (const auto& [param, stored] : values) {
        const int i = FindEntry(set, param->group, param->number);
        SPrdPara_Entry& entry = set->entries[i - 1];
        double value = 0;
        // A raw value that does not convert leaves the model default from the build in place; the
        // marks and write status are still taken over.
        if (ValueOfRaw(entry, stored->raw, value)) {
            entry.value = value;
            entry.referenceValue = value;
        }
        entry.changed = stored->changed ? 1 : 0;
        entry.marked = stored->marked ? 1 : 0;
        entry.writeStatus = stored->writeStatus;
    }
    // BuildSetForModel marked the entries by the flags the set held before the load, so the
    // markers are worked out again from the file's flags.
    ApplyOptionMarkers(set);
    FillOptionList(OptionListOf(set), content.options);
    return kOk;
}

FpdContent ContentOfSet(const SPrdPara_Data* set) {
    FpdContent c;
    c.modelCode = set->modelCode;
    c.setKind = set->setKind;
    c.modelVariant = set->modelVariant;
    c.optionGroupCount = set->optionGroupCount;
    c.romTextSet = set->romTextSet == 1;
    c.title = TextOf(set->title, sizeof set->title);
    c.stamp = TextOf(set->stamp, sizeof set->stamp);
    c.setName = TextOf(set->setName, sizeof set->setName);
    c.secondName = TextOf(set->secondName, sizeof set->secondName);
    c.romText = TextOf(set->romText, sizeof set->romText);
    c.comment = TextOf(set->comment, sizeof set->comment);
    for (int g = 0; g < kOptionFlagCount; ++g)
        c.optionFlags[static_cast<std::size_t>(g)] = set->optionFlags[g] ? 1 : 0;
    const int count = EntriesInUse(set);
    for (int i = 1; i <= count; ++i) {
        const SPrdPara_Entry& e = set->entries[i - 1];
        std::int32_t raw = 0;
        // Undefined entries and values without a raw form are left out of the file; on loading,
        // such a parameter gets its model default.
        if (e.displayFormat == 0 || !RawOfValue(e, e.value, raw))
            continue;
        c.entries.push_back({e.group, e.number, raw, e.changed != 0, e.marked != 0, e.writeStatus});
    }
    if (const SPrdOptionRecord* list = OptionListOf(set)) {
        // Stops at the end mark, or before the last record if no mark is found, matching what
        // FillOptionList can write.
        for (int i = 0; i + 1 < kOptionRecords && list[i].id >= 0; ++i)
            c.options.push_back({list[i].id, list[i].entry, TextOf(list[i].text, sizeof list[i].text)});
    }
    return c;
}

short SaveParaSetFile(const char* path, const SPrdPara_Data* set) {
    if (!path || !*path)
        return kInvalidRequest;
    // A set that BuildSetForModel has never filled has no model to save under.
    if (set->builtMark != kSetBuiltMark)
        return kInvalidRequest;
    return WriteFpdFile(path, ContentOfSet(set));
}

} // namespace cindral
