/*
 * Turns text model files into ModelDef objects and keeps a folder's models for lookup.
 * LoadModelDef goes line by line: a "model." line sets a property of the model, and any other line
 * that is neither blank nor a # comment is a parameter. Numbers with decimals are stored raw, so a
 * parameter's decimals are read before its limits. Variant values wait in a list until the last
 * line is read and are then matched to the parameters. The first failed check ends that file,
 * while ModelCatalog::Load reports it and goes on with the next.
 */
#include "DriveModel.h"

#include "ValueFormats.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace cindral {
namespace {

// A triggered capture's length: the trace window takes 10..32767 samples.
constexpr int kMinCaptureSamples = 10;
constexpr int kMaxCaptureSamples = 32767;

// The carriage return counts as blank because model files are opened in binary mode, where a CRLF
// line keeps its '\r'. Blank text gives an empty string.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(trim(part));
    // getline yields nothing after a trailing separator, so the empty last part is added here:
    // "a;b;" gives "a", "b" and "". Empty text gives no parts at all, which callers must check
    // before using the first one.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// Accepts the text only if strtoll consumes it to the end. The base is chosen here rather than by
// strtoll, so a leading zero does not mean octal: "010" is 10, "0x10" is 16. `out` may be changed
// even when the result is false.
bool parseInt(const std::string& text, long long& out) {
    if (text.empty())
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would make
    // a good number fail.
    errno = 0;
    char* end = nullptr;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    out = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
    return errno == 0 && end && *end == '\0';
}

// A display value with at most `decimals` places, as a raw integer.
bool parseRaw(const std::string& text, int decimals, std::int32_t& out) {
    if (text.empty())
        return false;
    std::size_t pos = 0;
    bool negative = false;
    // The sign is kept apart from the digits; otherwise "-0.5" would lose it, as its whole part is
    // 0.
    if (text[pos] == '+' || text[pos] == '-')
        negative = text[pos++] == '-';
    long long whole = 0, fraction = 0;
    int places = 0;
    bool digits = false;
    // A hexadecimal number stands for the whole part and is scaled like a decimal one: with 1
    // decimal, "0x10" becomes 160. Moving `pos` to the end skips the digit and fraction loops.
    if (text.compare(pos, 2, "0x") == 0 || text.compare(pos, 2, "0X") == 0) {
        long long value = 0;
        if (!parseInt(text.substr(pos), value))
            return false;
        whole = value;
        pos = text.size();
        digits = true;
    }
    // No raw value lies further from 0 than this, so a whole part beyond it is
    // refused before it can overflow the arithmetic below.
    constexpr long long kWholeLimit = -static_cast<long long>(INT32_MIN);
    for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos, digits = true) {
        whole = whole * 10 + (text[pos] - '0');
        if (whole > kWholeLimit)
            return false;
    }
    if (whole > kWholeLimit)
        return false;
    if (pos < text.size() && text[pos] == '.') {
        for (++pos; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos) {
            // Extra places are refused, not rounded: with 1 decimal, even "1.20" fails.
            if (++places > decimals)
                return false;
            fraction = fraction * 10 + (text[pos] - '0');
            digits = true;
        }
    }
    // Refuses leftover characters and texts without a digit, such as "-" or "."; both "5." and
    // ".5" pass.
    if (pos != text.size() || !digits)
        return false;
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Pads the places that were not written. "1.5" with 3 decimals gives 1 × 1000 + 5 × 100 =
    // 1500.
    long long fractionScale = 1;
    for (int i = places; i < decimals; ++i)
        fractionScale *= 10;
    const long long raw = (whole * scale + fraction * fractionScale) * (negative ? -1 : 1);
    // The whole-part limit lets 2147483648 through so that the lowest negative value can be
    // written; the positive one is refused here.
    if (raw < INT32_MIN || raw > INT32_MAX)
        return false;
    out = static_cast<std::int32_t>(raw);
    return true;
}

} // namespace

std::string ParamDef::CodeText() const {
    // The digit carries both the group and the half of its numbers: P2.7 gives "307" and P2.74
    // gives "474".
    const int digit = number <= 50 ? 2 * group - 1 : 2 * group;
    char text[8];
    std::snprintf(text, sizeof text, "%d%02d", digit, number);
    return text;
}

// The pointer leads into `params`, so adding a parameter can invalidate it. Returns nullptr when
// there is no match.
const ParamDef* ModelDef::Find(int group, int number) const {
    const auto it = std::find_if(params.begin(), params.end(),
                                 [&](const ParamDef& p) { return p.group == group && p.number == number; });
    return it == params.end() ? nullptr : &*it;
}

int ModelDef::Family() const {
    // Only the last two decimal digits count: code 1275 gives 75 and so family 1, 1280 gives
    // family 2, 1290 gives 0.
    const int low = static_cast<int>(std::abs(code) % 100);
    if (low >= 70 && low <= 79)
        return 1;
    if (low >= 80 && low <= 89)
        return 2;
    return 0;
}

std::optional<ModelDef> LoadModelDef(const std::string& path, std::string* error) {
    auto fail = [&](int line, const std::string& why) -> std::optional<ModelDef> {
        if (error)
            *error = path + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(0, "cannot be read");

    ModelDef model;
    std::string raw;
    int lineNo = 0;
    bool haveCode = false;
    // A variant's values name parameters that may follow it in the file: they
    // are checked once every parameter is known.
    struct PendingValue {
        int line;
        // An index, not a pointer, because `variants` may move its elements as it grows.
        std::size_t variant;
        std::string param, value;
    };
    std::vector<PendingValue> pending;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Blank and comment lines count towards this limit too.
        if (lineNo > 20000)
            return fail(lineNo, "too many lines");
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("model.", 0) == 0) {
            // The first '=' divides key and value, so the value may hold more of them, as variant
            // lines do.
            const auto eq = line.find('=');
            if (eq == std::string::npos)
                return fail(lineNo, "expected model.<key>=<value>");
            const std::string key = trim(line.substr(6, eq - 6));
            const std::string value = trim(line.substr(eq + 1));
            long long number = 0;
            if (key == "name")
                model.name = value;
            else if (key == "text")
                model.text = value;
            else if (key == "rom")
                model.rom = value;
            else if (key == "io") {
                if (value != "8/5" && value != "16/16")
                    return fail(lineNo, "model.io is 8/5 or 16/16");
                model.io16 = value == "16/16";
            } else if (key == "capture") {
                if (!parseInt(value, number) || number < kMinCaptureSamples || number > kMaxCaptureSamples)
                    return fail(lineNo, "model.capture is a number from " +
                                            std::to_string(kMinCaptureSamples) + " to " +
                                            std::to_string(kMaxCaptureSamples));
                model.captureSamples = static_cast<int>(number);
            } else if (key == "variant") {
                const auto fields = split(value, ';');
                if (fields.empty() || fields[0].empty())
                    return fail(lineNo, "model.variant needs a text");
                // The variant is added before its values are queued, so size() - 1 below is its
                // index. "Motor A;1.05=20" gives the text "Motor A" and one pending value for
                // P1.5.
                model.variants.push_back({fields[0], {}});
                for (std::size_t i = 1; i < fields.size(); ++i) {
                    const auto assign = fields[i].find('=');
                    if (assign == std::string::npos)
                        return fail(lineNo, "a variant value is <g.nn>=<value>");
                    pending.push_back({lineNo, model.variants.size() - 1, trim(fields[i].substr(0, assign)),
                                       trim(fields[i].substr(assign + 1))});
                }
            } else if (key == "code" || key == "kind" || key == "type" || key == "series") {
                // One range check and one assignment serve four keys: the conditional below yields
                // the field itself. `haveCode` records that the code was given, since 0 is an
                // accepted code and could not show it.
                if (!parseInt(value, number) || number < INT32_MIN || number > INT32_MAX)
                    return fail(lineNo, "model." + key + " is not a number");
                (key == "code"   ? (haveCode = true, model.code)
                 : key == "kind" ? model.kind
                 : key == "type" ? model.type
                                 : model.series) = static_cast<std::int32_t>(number);
            } else
                return fail(lineNo, "unknown key model." + key);
            continue;
        }

        const auto fields = split(line, ';');
        if (fields.size() < 12)
            return fail(lineNo, "a parameter line has 12 or 13 fields");
        ParamDef p;
        const auto dot = fields[0].find('.');
        long long group = 0, number = 0, value = 0;
        // Both halves are read as integers, so "1.5" and "1.05" name the same parameter, and the
        // duplicate check below catches the pair.
        if (dot == std::string::npos || !parseInt(fields[0].substr(0, dot), group) ||
            !parseInt(fields[0].substr(dot + 1), number) || group < 1 || group > 4 || number < 1 ||
            number > 99)
            return fail(lineNo, "bad parameter number '" + fields[0] + "'");
        p.group = static_cast<int>(group);
        p.number = static_cast<int>(number);
        if (model.Find(p.group, p.number))
            return fail(lineNo, "P" + fields[0] + " is defined twice");
        // A longer name is cut to 99 bytes, not refused.
        p.name = fields[1].substr(0, 99);
        p.unit = fields[2];
        if (!parseInt(fields[3], value) || value < 0 || value > 4)
            return fail(lineNo, "decimals must be 0..4");
        p.decimals = static_cast<int>(value);
        // These three need the decimals read just above: with 1 decimal, "0.5" is stored as 5.
        if (!parseRaw(fields[4], p.decimals, p.min) || !parseRaw(fields[5], p.decimals, p.max) ||
            !parseRaw(fields[6], p.decimals, p.defaultValue))
            return fail(lineNo, "bad minimum, maximum or default");
        // Both ends belong to the range, so the default may equal the minimum or the maximum.
        if (p.min > p.max || !p.InRange(p.defaultValue))
            return fail(lineNo, "the default lies outside the range");
        if (!parseInt(fields[7], value) || value < 0 || value > 2)
            return fail(lineNo, "access level must be 0, 1 or 2");
        p.access = static_cast<int>(value);
        // The letters may come in any order; an empty field leaves all four flags off.
        for (char c : fields[8]) {
            switch (c) {
            case 'R':
                p.readOnly = true;
                break;
            case 'E':
                p.notEditable = true;
                break;
            case 'V':
                p.visibleWithoutLevel = true;
                break;
            case 'C':
                p.column8 = true;
                break;
            default:
                return fail(lineNo, std::string("unknown attribute '") + c + "'");
            }
        }
        if (!parseInt(fields[9], value) || value < 0 || value > 0xFFFF)
            return fail(lineNo, "bad value format");
        p.format = static_cast<int>(value);
        const ValueFormat* format = FindValueFormat(p.format);
        if (!format)
            return fail(lineNo, "value format " + fields[9] + " is unknown");
        // The line repeats what the value format already fixes. Refusing a difference keeps raw
        // values and their display in step.
        if (format->decimals != p.decimals || format->unit != p.unit)
            return fail(lineNo, "value format " + fields[9] + " has " + std::to_string(format->decimals) +
                                    " decimals and unit '" + std::string(format->unit) + "'");
        if (fields[10] == "D")
            p.notation = 0;
        else if (fields[10] == "H")
            p.notation = 1;
        else if (fields[10] == "X")
            p.notation = 2;
        else
            return fail(lineNo, "notation must be D, H or X");
        if (!parseInt(fields[11], value) || value < 0 || value > 99)
            return fail(lineNo, "bad list kind");
        p.listKind = static_cast<int>(value);
        // The choices are optional: a missing or empty thirteenth field leaves the list empty.
        if (fields.size() > 12 && !fields[12].empty()) {
            for (const std::string& choice : split(fields[12], '|')) {
                // Only the first colon divides, so a choice's text may contain others. Values are
                // scaled like the limits: with 1 decimal, "1.5:Fast" is stored as 15. A trailing
                // '|' makes an empty choice, which is refused.
                const auto colon = choice.find(':');
                std::int32_t rawValue = 0;
                if (colon == std::string::npos ||
                    !parseRaw(trim(choice.substr(0, colon)), p.decimals, rawValue))
                    return fail(lineNo, "bad choice '" + choice + "'");
                p.choices.emplace_back(rawValue, trim(choice.substr(colon + 1)));
            }
        }
        model.params.push_back(std::move(p));
    }
    if (model.name.empty() || !haveCode)
        return fail(0, "model.name and model.code are required");
    for (const PendingValue& v : pending) {
        const auto dot = v.param.find('.');
        long long group = 0, number = 0;
        const ParamDef* p = nullptr;
        // The ranges are tested on the wide integers before the casts to int, so a huge number
        // cannot wrap round to a valid one. `params` no longer grows here, so the pointer from
        // Find stays good.
        if (dot != std::string::npos && parseInt(v.param.substr(0, dot), group) &&
            parseInt(v.param.substr(dot + 1), number) && group >= 1 && group <= 4 && number >= 1 &&
            number <= 99)
            p = model.Find(static_cast<int>(group), static_cast<int>(number));
        if (!p)
            return fail(v.line, "the variant names no parameter of the model: '" + v.param + "'");
        std::int32_t rawValue = 0;
        // The target parameter's decimals scale the value: "2.5" for one with 2 decimals is stored
        // as 250.
        if (!parseRaw(v.value, p->decimals, rawValue) || !p->InRange(rawValue))
            return fail(v.line, "the variant's value of P" + v.param + " is not a value of its range");
        model.variants[v.variant].values.push_back({p->group, p->number, rawValue});
    }
    // A file without model.rom fails here as well, because the field starts out empty.
    if (model.rom.size() != 4)
        return fail(0, "model.rom must have 4 characters");
    return model;
}

// Replaces the whole catalogue. Raw pointers from earlier lookups stay valid only while someone
// still holds a shared_ptr copied from Models().
int ModelCatalog::Load(const std::string& folder, std::vector<std::string>* errors) {
    m_models.clear();
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing, so the result is 0 and `errors` gets nothing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".model")
            files.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting by path makes the catalogue order repeatable, and
    // with it the model that wins when two share a name, code or type.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string error;
        auto model = LoadModelDef(file.string(), &error);
        if (!model) {
            if (errors)
                errors->push_back(error);
            continue;
        }
        m_models.push_back(std::make_shared<const ModelDef>(std::move(*model)));
    }
    return static_cast<int>(m_models.size());
}

// Returns the first match in path order, or nullptr; the catalogue keeps ownership. The two
// lookups below work the same way.
const ModelDef* ModelCatalog::ByName(const std::string& name) const {
    for (const auto& model : m_models)
        if (model->name == name)
            return model.get();
    return nullptr;
}

const ModelDef* ModelCatalog::ByCode(std::int32_t code) const {
    for (const auto& model : m_models)
        if (model->code == code)
            return model.get();
    return nullptr;
}

const ModelDef* ModelCatalog::ByType(int type) const {
    for (const auto& model : m_models)
        if (model->type == type)
            return model.get();
    return nullptr;
}

} // namespace cindral
