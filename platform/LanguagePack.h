// Language packs: compiled Qt Linguist files (res<tag>.qm) that hold every
// text of the program under its numeric resource id ("10853", "D10100.11086").
// One pack is the program's resource source; code asks it for texts by id.
#pragma once

#include <QString>

#include <memory>
#include <string>

class QTranslator;

namespace platform {

// Path of the pack file with that name: beside the executable, else in the
// installed share folder; empty when neither holds it. An explicit folder set
// with setLanguagePackFolder is the only place looked in.
std::string findLanguagePack(const std::string& fileName);
void setLanguagePackFolder(const std::string& folder);

// Loads a pack; null when the file is missing or not a valid pack.
std::unique_ptr<QTranslator> loadLanguagePack(const std::string& fileName);

// File name of the pack of a language tag: "res<tag>.qm".
std::string resourcePackFileName(const std::string& tag);

// The pack the program takes its texts from (not owned; null for none). It is
// also installed into the application so that Designer forms find their texts.
void setResourcePack(QTranslator* pack);
QTranslator* resourcePack();

// Text of a resource id in a pack (the resource pack by default); empty when
// the id is missing.
QString packString(const QTranslator* pack, const QString& id);
QString resString(unsigned id);
QString resString(const QString& id);

// Text of a resource id for a library that may run without the program: from
// the resource pack when a program set one, else from the English pack
// ("resENG.qm") loaded once on first use; empty when the id or the pack is
// missing.
QString loadedResString(unsigned id);

// The program-wide language test: the language is Chinese exactly when string
// 65000 of the resource pack reads "CHS".
bool isChineseLanguage();

// Picks the English or the Chinese form of a text the program builds itself.
inline QString langText(const char* english, const char* chinese) {
    return QString::fromUtf8(isChineseLanguage() ? chinese : english);
}

} // namespace platform
