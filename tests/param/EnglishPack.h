// The build's English language pack as the resource pack for one test, so
// texts by id read as the program shows them.
#pragma once

#include "LanguagePack.h"

#include <QTranslator>

#include <memory>

namespace prmtest {

class EnglishPack {
public:
    EnglishPack() : m_pack(platform::loadLanguagePack("resENG.qm")) {
        platform::setResourcePack(m_pack.get());
    }
    ~EnglishPack() { platform::setResourcePack(nullptr); }
    EnglishPack(const EnglishPack&) = delete;
    EnglishPack& operator=(const EnglishPack&) = delete;

private:
    std::unique_ptr<QTranslator> m_pack;
};

} // namespace prmtest
