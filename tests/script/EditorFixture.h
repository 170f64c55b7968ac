// A page holding the editor's placeholder, the Lua editor made in its place
// from a small script-API list, and the typing a person does in it.
#pragma once

#include "EditEx.h"
#include "ScintillaCtrl.h"
#include "ScriptApiList.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <QFrame>
#include <QTest>
#include <QWidget>

namespace scripttest {

// Seven groups in the order completion relies on; "SRV_GetParam" stands in
// two of the "SRV_" groups and is listed once.
inline SScriptApiList SampleApiList() {
    const auto group = [](const char* name, std::initializer_list<const char*> calls) {
        SScriptApiGroup g;
        g.name = QString::fromLatin1(name);
        for (const char* call : calls) {
            SScriptApiEntry entry;
            entry.callText = QString::fromLatin1(call);
            g.entries.push_back(entry);
        }
        g.count = static_cast<int32_t>(g.entries.size());
        return g;
    };
    SScriptApiList list;
    list.groups = {
        group("General", {"Delay(ms)"}),
        group("Parameters", {"SRV_GetParam(group, no)", "SRV_SetParam(group, no, value)"}),
        group("Servo", {"SRV_ServoOn()", "SRV_GetParam(group, no)"}),
        group("Alarms", {"SRV_GetAlarm()"}),
        group("Timing", {"TIM_Wait(ms)", "TIM_Tick()"}),
        group("Axis", {"AXIS_GetPos()"}),
        group("Math", {"math.Clamp(x, lo, hi)", "math.Lerp(a, b, t)"}),
    };
    list.groupCount = static_cast<int32_t>(list.groups.size());
    return list;
}

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_page.resize(800, 600);
        auto* placeholder = new QFrame(&m_page);
        placeholder->setObjectName(QStringLiteral("c3049"));
        placeholder->setGeometry(10, 10, 600, 400);
        ASSERT_TRUE(m_edit.CreateInDialog(CEditEx::kEditorControlId, &m_page));
        m_edit.SetupLuaEditor(SampleApiList());
        m_page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page, testsupport::kHungTestMs));
        Editor()->setFocus();
    }

    QsciScintillaBase* Editor() const { return m_edit.GetCtrl()->Widget(); }
    CScintillaCtrl& Ctrl() const { return *m_edit.GetCtrl(); }
    intptr_t Send(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0) const {
        return Ctrl().Send(message, wParam, lParam);
    }
    // Text set as loaded, caret at its end.
    void Load(const QByteArray& text) {
        m_edit.SetText(text, true);
        Ctrl().GotoPos(Ctrl().GetLength());
    }
    void Type(const QString& keys) { QTest::keyClicks(Editor(), keys); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Editor(), key, modifiers);
    }
    // Paints the editor, which lexes what shows and sends the interface
    // update, as the screen would.
    void Paint() { Editor()->viewport()->repaint(); }

    QWidget m_page;
    CEditEx m_edit;
};

} // namespace scripttest
