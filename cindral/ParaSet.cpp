// The parameter-set calls of ParaSet.h that fill, save and edit a set; the
// work is done in ParaSetFile, ParaSetTransfer, ParaSetModel and ParaSetRules.
#include "ParaSet.h"

#include "ParaSetFields.h"
#include "ParaSetFile.h"
#include "ParaSetModel.h"
#include "ParaSetRules.h"
#include "ParaSetTransfer.h"
#include "ResultCodes.h"
#include "TextUtil.h"

#include <QString>

#include <cmath>
#include <cstring>
#include <string>

using namespace cindral;

namespace {

constexpr std::uint8_t kLibraryDriveOwned = 0x01;

// Entry numbers start at 1, so entry 1 is entries[0]. An entry with display format 0 is a gap
// within the range in use and gives null like a number outside it.
SPrdPara_Entry* DefinedEntry(SPrdPara_Data* set, int entry) {
    if (!set || entry < 1 || entry > EntriesInUse(set))
        return nullptr;
    SPrdPara_Entry* e = &set->entries[entry - 1];
    return e->displayFormat != 0 ? e : nullptr;
}
// The cast lets both forms share one check; nothing is written through it, and the result is const
// again.
const SPrdPara_Entry* DefinedEntry(const SPrdPara_Data* set, int entry) {
    return DefinedEntry(const_cast<SPrdPara_Data*>(set), entry);
}

} // namespace

// Path and target exclude each other, and giving both is refused. The result is also stored in the
// set, failures included, so that code watching the record sees the outcome; with a null set only
// the return value tells it.
short loadParaSet(const char* path, const char* target, int kind, int mode, SPrdPara_Data* set) {
    if (!set)
        return kInvalidRequest;
    short result = kInvalidRequest;
    if (path && target)
        result = kInvalidRequest;
    else if (path)
        result = LoadParaSetFile(path, kind, set);
    else if (target)
        result = ReadParaSetFromDrive(target, kind, mode, set);
    else
        result = NewDefaultParaSet(kind, set);
    StoreResultCode(set, result);
    return result;
}

short saveParaSet(const char* path, const char* target, int /*kind*/, int mode, SPrdPara_Data* set,
                  unsigned char level1, unsigned char level2, int optionA, int optionB) {
    if (!set)
        return kInvalidRequest;
    // Stays in force when both destinations or neither are given: unlike loading, saving has no
    // default case.
    short result = kInvalidRequest;
    if (path && !target)
        result = SaveParaSetFile(path, set);
    else if (target && !path)
        result = WriteParaSetToDrive(target, mode, set, level1 != 0, level2 != 0, optionA != 0, optionB != 0);
    StoreResultCode(set, result);
    return result;
}

short copyParaSet(const SPrdPara_Data* source, SPrdPara_Data* set) {
    if (!source || !set)
        return kInvalidRequest;
    // Copying a record onto itself is skipped because memcpy is undefined for overlapping memory.
    if (source != set)
        std::memcpy(static_cast<void*>(set), source, sizeof *set);
    return kOk;
}

// The value goes to raw and back first, and the rounded result is what gets checked and stored:
// with a step of 0.1, 12.34 is judged and kept as 12.3. Entries limited by this one are not
// adjusted here; updateLinkedParas does that afterwards.
short setParaValue(SPrdPara_Data* set, int entry, double value) {
    SPrdPara_Entry* e = DefinedEntry(set, entry);
    if (!e)
        return kInvalidRequest;
    std::int32_t raw = 0;
    double stored = 0;
    if (!std::isfinite(value) || !RawOfValue(*e, value, raw) || !ValueOfRaw(*e, raw, stored))
        return kValueNotConvertible;
    if (!RawInRange(*e, raw))
        return kOutOfRange;
    if (const short restricted = RestrictionOf(set, entry, stored); restricted != kOk)
        return restricted;
    // A value that rounds to the present one leaves the change mark as it was, set or not.
    if (stored != e->value) {
        e->value = stored;
        e->changed = 1;
    }
    return kOk;
}

short getComment(const SPrdPara_Data* set, char* buffer) {
    if (!set || !buffer)
        return kInvalidRequest;
    // strnlen keeps the read within the field even if it is full and has no NUL.
    CopyToBuffer(std::string(set->comment, strnlen(set->comment, sizeof set->comment)), buffer,
                 kCommentBufferBytes);
    return kOk;
}

short setComment(SPrdPara_Data* set, const char* text) {
    if (!set || !text)
        return kInvalidRequest;
    // At most 999 characters, and never more bytes than the field holds.
    const QString cut = QString::fromUtf8(text).left(kCommentMaxChars);
    // Clears the rest of a longer earlier comment, so none of it stays in the record. The new text
    // was already copied into `cut`, so `text` may point into this same field.
    std::memset(set->comment, 0, sizeof set->comment);
    CopyToBuffer(cut.toStdString(), set->comment, sizeof set->comment);
    return kOk;
}

short getParaListInfo(const SPrdPara_Data* set, int entry, int* kind) {
    const SPrdPara_Entry* e = DefinedEntry(set, entry);
    if (!e || !kind)
        return kInvalidRequest;
    *kind = e->listKind;
    return kOk;
}

// Applies the same rule as setParaValue, but to the value already stored, which may have become
// restricted through a change to another entry.
short getParaRestriction(const SPrdPara_Data* set, int entry) {
    const SPrdPara_Entry* e = DefinedEntry(set, entry);
    if (!e)
        return kInvalidRequest;
    return RestrictionOf(set, entry, e->value);
}

// An undefined entry gives kInvalidRequest, so a caller that tests for nonzero treats it as
// locked. setParaValue does not test this flag itself, so an editor has to ask here first.
short checkParaChangeable(const SPrdPara_Data* set, int entry) {
    const SPrdPara_Entry* e = DefinedEntry(set, entry);
    if (!e)
        return kInvalidRequest;
    return (e->libraryFlags & kLibraryDriveOwned) ? static_cast<short>(kReadOnly) : static_cast<short>(kOk);
}

short applyOptionFlags(SPrdPara_Data* set) {
    if (!set)
        return kInvalidRequest;
    ApplyOptionMarkers(set);
    return kOk;
}

// Searches in entry order and returns the first match, passing over undefined entries. The pointer
// leads into the set itself, so edits through it change the set and it must not outlive the
// record.
SPrdPara_Entry* findParaByCode(SPrdPara_Data* set, const char* code) {
    if (!set || !code)
        return nullptr;
    const int count = EntriesInUse(set);
    for (int i = 1; i <= count; ++i) {
        SPrdPara_Entry& e = set->entries[i - 1];
        if (e.displayFormat != 0 && std::strncmp(e.code, code, sizeof e.code) == 0)
            return &e;
    }
    return nullptr;
}

short isLinkedPara(const char* code, int /*setKind*/) {
    return LimitsOthers(code) ? 1 : 0;
}

short updateLinkedParas(SPrdPara_Data* set, int entry) {
    if (!DefinedEntry(set, entry))
        return kInvalidRequest;
    ApplyLimitsOf(set, entry);
    return kOk;
}

short initSetForModel(int modelKind, int /*reserved*/, SPrdPara_Data* set, const char* modelText) {
    if (!set || !modelText)
        return kInvalidRequest;
    // The model is looked up before the set is touched, so an unknown text leaves the set
    // unchanged.
    const ModelRef model = ModelByText(modelKind, modelText);
    if (!model)
        return kParaSetUnknownModel;
    BuildSetForModel(set, *model.def);
    return kOk;
}

short setSetModel(SPrdPara_Data* set, int modelCode, int selection) {
    const ModelRef model = ModelOfSet(set);
    if (!model)
        return kInvalidRequest;
    // The model is named by its P3.91 code, as the set holds it, or by its
    // whole model number.
    const bool ours = (modelCode >= 0 && modelCode == ModelCodeOfModel(*model.def)) ||
                      (modelCode >= 100000 && modelCode == ModelNumberOfModel(*model.def));
    // A 16-bit P3.91 code stays below 100000, so larger numbers are compared as model numbers:
    // code 310, variant digit 7 and set kind 2 make 310 + 20000 + 200000 = 220310. Selection 0 is
    // the model itself, so with three variants 0 to 3 are valid.
    if (!ours || selection < 0 || selection > static_cast<int>(model.def->variants.size()))
        return kInvalidRequest;
    ApplyModelVariant(set, *model.def, selection);
    set->modelVariant = selection;
    return kOk;
}

short setSetPath(SPrdPara_Data* set, const char* path) {
    if (!set || !path)
        return kInvalidRequest;
    // Only the text is stored; no file is opened or checked here.
    CopyToBuffer(path, set->path, sizeof set->path);
    return kOk;
}
