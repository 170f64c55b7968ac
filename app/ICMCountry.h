// Chooses the language, names and loads the language pack, supplies single
// texts from it, and builds the text shown when the pack cannot be loaded.
#pragma once

#include <memory>
#include <string>

class QTranslator;

class CICMCountry {
public:
    CICMCountry();
    // With applyPending set a pending language replaces the current one.
    explicit CICMCountry(int applyPending);
    virtual ~CICMCountry();
    CICMCountry(const CICMCountry&) = delete;
    CICMCountry& operator=(const CICMCountry&) = delete;

    // Resets every field and selects the language tag; true for "ENG" or "CHS".
    bool Initialise();

    // "res" + tag + ".qm"; returns 1, or 0 when the name and its terminator
    // would take more than `max` characters.
    int GetResourceDllName(std::string& out, int max) const;

    // Loads the language pack; null when it cannot be loaded. The caller owns it.
    std::unique_ptr<QTranslator> LoadResourceDll() const;

    // Copies string `id` of the pack, cut to max - 1 characters, and returns
    // the number of characters copied: 0 with no language, no pack or no such id.
    int LoadString(unsigned id, std::string& out, int max);

    // The load-error text from "country.ini" (or the default), with the pack's
    // file name in place of its "%s"; 1 when it fitted in max - 1 characters,
    // 0 when it was cut.
    int GetLoadErrorText(std::string& out, int max) const;

    // Folder of "country.ini". Empty means the root folder of the file system,
    // where the load-error texts are looked for.
    void SetFolder(const std::string& folder) { m_folder = folder; }

    int CurrentCode() const { return m_currentCode; }

    static constexpr int kEnglish = 1;
    static constexpr int kChinese = 81;

private:
    std::string Tag() const;

    int m_languageCount = 2;
    int m_firstCode = kChinese;
    int m_secondCode = kEnglish;
    int m_currentCode = 0;
    int m_pendingCode = 0;
    int m_languageNumber = 0;
    std::unique_ptr<QTranslator> m_ownPack;
    std::string m_folder;
};
