/*
 * Picks the language code, derives the pack's file name from it and serves single texts from a
 * pack loaded on first use. Both constructors run Initialise, which sets the code; Tag turns it
 * into three letters, and GetResourceDllName, LoadResourceDll and LoadString build on one another
 * from there. The load-error text comes from country.ini instead, so it needs no pack. SetFolder
 * belongs after construction, because Initialise clears the folder.
 */
#include "ICMCountry.h"

#include "ConfigFiles.h"
#include "IniFile.h"
#include "LanguagePack.h"

#include <QTranslator>

namespace {
// The program always runs with the English pack; the Chinese texts the
// program builds itself are chosen by the pack's language test instead.
const char* const kFixedTag = "ENG";
const char* const kDefaultLoadError = "The Resource DLL(%s) is not found";
constexpr std::size_t kLoadErrorMax = 387;
} // namespace

CICMCountry::CICMCountry() {
    Initialise();
}

CICMCountry::CICMCountry(int applyPending) {
    Initialise();
    if (applyPending == 1 && m_pendingCode != 0)
        m_currentCode = m_pendingCode;
}

CICMCountry::~CICMCountry() = default;

bool CICMCountry::Initialise() {
    m_languageCount = 2;
    m_firstCode = kChinese;
    m_secondCode = kEnglish;
    m_currentCode = 0;
    m_pendingCode = 0;
    m_languageNumber = 0;
    // LoadString keeps using a pack once it is loaded, so a reset has to drop it.
    m_ownPack.reset();
    m_folder.clear();

    const std::string tag = kFixedTag;
    bool known = true;
    if (tag == "CHS") {
        m_languageNumber = 1;
        m_currentCode = kChinese;
    } else {
        m_currentCode = kEnglish;
        // "ENG" gives code 1, number 2 and true; an unknown tag would keep the English code but
        // give number 0 and false.
        m_languageNumber = tag == "ENG" ? 2 : 0;
        known = m_languageNumber != 0;
    }
    m_pendingCode = 0;
    m_languageCount = 2;
    m_firstCode = kChinese;
    m_secondCode = kEnglish;
    return known;
}

std::string CICMCountry::Tag() const {
    return m_currentCode == kEnglish ? "ENG" : "CHS";
}

int CICMCountry::GetResourceDllName(std::string& out, int max) const {
    const std::string name = platform::resourcePackFileName(Tag());
    // The terminator counts: a name of 10 characters needs `max` of at least 11. On failure `out`
    // keeps its old value.
    if (static_cast<int>(name.size()) + 1 > max)
        return 0;
    out = name;
    return 1;
}

std::unique_ptr<QTranslator> CICMCountry::LoadResourceDll() const {
    std::string name;
    if (!GetResourceDllName(name, 260))
        return nullptr;
    return platform::loadLanguagePack(name);
}

int CICMCountry::LoadString(unsigned id, std::string& out, int max) {
    out.clear();
    if (m_currentCode == 0 || max <= 0)
        return 0;
    // A failed load is not remembered, so the next call tries again.
    if (!m_ownPack) {
        m_ownPack = LoadResourceDll();
        if (!m_ownPack)
            return 0;
    }
    const QString text = platform::packString(m_ownPack.get(), QString::number(id));
    // Cut and result count UTF-16 units, while `out` holds UTF-8 and can be longer in bytes.
    const QString cut = text.left(max - 1);
    out = cut.toStdString();
    return static_cast<int>(cut.size());
}

int CICMCountry::GetLoadErrorText(std::string& out, int max) const {
    std::string library;
    if (!GetResourceDllName(library, 260))
        library.clear();
    // English, code 1, reads the key "LoadErr1".
    const std::string key = "LoadErr" + std::to_string(m_currentCode);
    const std::string path = m_folder + "/" + "country.ini";
    std::string format =
        CutToChars(platform::iniRead(path, "COUNTRY", key).value_or(kDefaultLoadError), kLoadErrorMax);

    // The library name replaces the first "%s" as plain text: the format comes
    // from a file and is never handed to a printf-style function.
    const auto at = format.find("%s");
    if (at != std::string::npos)
        format.replace(at, 2, library);
    // Cut again, since the inserted name can lengthen the text.
    const std::string text = CutToChars(format, kLoadErrorMax);

    if (max <= 0) {
        out.clear();
        return 0;
    }
    const std::string fitted = CutToChars(text, static_cast<std::size_t>(max - 1));
    out = fitted;
    return fitted.size() == text.size() ? 1 : 0;
}
