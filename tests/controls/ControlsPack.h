// The build's English pack, or the tests' Chinese pack, as the resource pack
// for one test.
#pragma once

#include "LanguagePack.h"
#include "TestEnvironment.h"

#include <QTranslator>

#include <memory>

namespace controlstest {

class PackScope {
public:
    explicit PackScope(bool chinese = false) {
        if (chinese)
            testsupport::UseChinesePack();
        m_pack = platform::loadLanguagePack("resENG.qm");
        testsupport::UseEnglishPack();
        platform::setResourcePack(m_pack.get());
    }
    ~PackScope() { platform::setResourcePack(nullptr); }
    PackScope(const PackScope&) = delete;
    PackScope& operator=(const PackScope&) = delete;

    bool Loaded() const { return m_pack != nullptr; }

private:
    std::unique_ptr<QTranslator> m_pack;
};

} // namespace controlstest
