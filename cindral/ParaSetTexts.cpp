// The model and set texts of ParaSet.h.
#include "ParaSet.h"

#include "ParaSetModel.h"
#include "ResultCodes.h"
#include "TextUtil.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace cindral;

namespace {

// The calls below get bare pointers and pass this size on for each text they fill, so a caller's
// buffer must hold at least 260 bytes.
constexpr std::size_t kTextBytes = 260;
constexpr int kRomPrefixId = 3000;

// Stops at `size` when the field is filled to its end and has no terminating zero.
std::string Field(const char* text, std::size_t size) {
    return std::string(text, strnlen(text, size));
}

} // namespace

short getKindName(int flag, int kind, int modelCode, char* text) {
    if (!text || (flag != 0 && flag != 1))
        return kInvalidRequest;
    const ModelRef model = FindModel(kind, modelCode);
    if (!model)
        return kParaSetUnknownModel;
    CopyToBuffer(flag == 0 ? model.def->text : RomTextOf(*model.def), text, kTextBytes);
    return kOk;
}

// Delivers the label in four pieces, of which `b` and `d` are the same for every model. Nothing is
// written unless all four buffers are given and the model is found.
short getModelName(int modelNumber, char* a, char* b, char* c, char* d) {
    if (!a || !b || !c || !d)
        return kInvalidRequest;
    const ModelRef model = ModelByNumber(modelNumber);
    if (!model)
        return kParaSetUnknownModel;
    CopyToBuffer(model.def->name, a, kTextBytes);
    CopyToBuffer("ROM ", b, kTextBytes);
    CopyToBuffer(model.def->rom, c, kTextBytes);
    CopyToBuffer(" ", d, kTextBytes);
    return kOk;
}

short getModelListItem(int i, int modelNumber, char* text) {
    if (!text)
        return kInvalidRequest;
    const ModelRef model = ModelByNumber(modelNumber);
    if (!model)
        return kParaSetUnknownModel;
    // Item 0 is the model itself, then its variants.
    if (i < 0 || i > static_cast<int>(model.def->variants.size()))
        return kInvalidRequest;
    // Variants are shifted by one: with two variants `i` may be 0 to 2, and 2 reads variants[1].
    CopyToBuffer(i == 0 ? model.def->text : model.def->variants[static_cast<std::size_t>(i) - 1].text, text,
                 kTextBytes);
    return kOk;
}

short getLibString(int id, char* text) {
    if (!text || id != kRomPrefixId)
        return kInvalidRequest;
    CopyToBuffer(kRomPrefix, text, kTextBytes);
    return kOk;
}

// Only items 2, 3 and 12 exist; for another item `text` stays untouched. The third argument is
// ignored, so it may be null.
short getSetInfoText(const SPrdPara_Data* set, int item, char* /*work*/, char* text) {
    if (!set || !text)
        return kInvalidRequest;
    const ModelRef model = ModelOfSet(set);
    if (!model)
        return kInvalidRequest;
    std::string info;
    switch (item) {
    case 2:
        info = model.def->name;
        break;
    case 3: {
        std::string where = Field(set->path, sizeof set->path);
        // Keeps what follows the last slash: "sets/axis.par" becomes "axis.par", and a path
        // without a slash stays whole.
        if (const auto slash = where.find_last_of('/'); slash != std::string::npos)
            where.erase(0, slash + 1);
        info = model.def->name + "  " + where;
        const std::string stamp = Field(set->stamp, sizeof set->stamp);
        if (!stamp.empty())
            info += "  " + stamp;
        break;
    }
    case 12: {
        char line[kTextBytes];
        // snprintf cuts a long ROM text to the line's size.
        std::snprintf(line, sizeof line, "%d parameters, ROM %s", EntriesInUse(set), model.def->rom.c_str());
        info = line;
        break;
    }
    default:
        return kInvalidRequest;
    }
    CopyToBuffer(info, text, kTextBytes);
    return kOk;
}
