// The build's English language pack as the resource pack for the life of the
// object, so texts by id read as the program shows them.
#pragma once

#include "LanguagePack.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QTranslator>

#include <memory>

namespace testsupport {

class EnglishPack {
public:
    EnglishPack() : m_pack(platform::loadLanguagePack("resENG.qm")) {
        EXPECT_TRUE(m_pack);
        platform::setResourcePack(m_pack.get());
    }
    ~EnglishPack() {
        if (platform::resourcePack() == m_pack.get())
            platform::setResourcePack(nullptr);
    }
    EnglishPack(const EnglishPack&) = delete;
    EnglishPack& operator=(const EnglishPack&) = delete;

private:
    std::unique_ptr<QTranslator> m_pack;
};

// The English pack, or the tests' Chinese pack, as the resource pack for the
// life of the object: for tests of both language branches.
class LanguagePackScope {
public:
    explicit LanguagePackScope(bool chinese) {
        chinese ? UseChinesePack() : UseEnglishPack();
        m_pack = platform::loadLanguagePack("resENG.qm");
        UseEnglishPack();
        EXPECT_TRUE(m_pack);
        platform::setResourcePack(m_pack.get());
    }
    ~LanguagePackScope() {
        if (platform::resourcePack() == m_pack.get())
            platform::setResourcePack(nullptr);
    }
    LanguagePackScope(const LanguagePackScope&) = delete;
    LanguagePackScope& operator=(const LanguagePackScope&) = delete;

private:
    std::unique_ptr<QTranslator> m_pack;
};

} // namespace testsupport
