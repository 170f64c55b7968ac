// The composition page of the trace settings in a harness: its radios as a
// person clicks them, the sheet's OK rule, and the composition it writes on
// leaving.
#include "RtmChComposition.h"
#include "EnglishPack.h"
#include "FakeSettingsHost.h"
#include "TraceParamFields.h"
#include "TraceSession.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>

#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::ClickButton;

// The position in digitalRadios is the channel count it selects, so 16123 in the group starting at
// 16120 means 3 digital channels. The group with 4 analog channels has no digital radios.
struct Group {
    int analogRadio;
    int analog;
    int label;
    std::vector<int> digitalRadios; // for 0, 1, ... digital channels
};

// Both ends are included: Range(16105, 16110) gives six ids, for 0 to 5 digital channels. A last
// below first gives an empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

const std::vector<Group>& Groups() {
    // In the groups with digital radios, the longest choice brings the total to eight channels,
    // such as 3 + 5 or 0 + 8, matching the eight entries of ChannelKind.
    static const std::vector<Group> groups = {{16100, 4, 11440, {}},
                                              {16101, 3, 11441, Range(16105, 16110)},
                                              {16102, 2, 11442, Range(16120, 16126)},
                                              {16103, 1, 11443, Range(16127, 16134)},
                                              {16104, 0, 11444, Range(16135, 16143)}};
    return groups;
}

class RtmChCompositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.session.Reset();
        host.session.param = wavetap::DefaultTraceParam();
        host.SetBlock(0, 0, "Drive state");
        // The 3 and 5 come back as DigitalBlock and SourceIndex when the page fills digital slots.
        host.SetSignal(0, 0, 0, "Ready", 3, 5);
        host.session.edit.AnalogCount = 2;
        host.session.edit.DigitalCount = 3;
        // Kind 1 marks an analog slot, 2 a digital one and 0 an unused one, so this array has to
        // agree with the two counts above.
        host.session.edit.ChannelKind = {1, 1, 2, 2, 2, 0, 0, 0};
    }
    void TearDown() override { host.session.Reset(); }

    void Open() {
        page = std::make_unique<CRtmChComposition>(host);
        // Connected before the page is initialised and activated, so that a request emitted during
        // those calls is caught.
        QObject::connect(page.get(), &CUieSheetPage::sheetOkEnableRequested,
                         [this](bool on) { okEnabled = on; });
        page->show();
        page->OnInitPage();
        page->OnSetActive();
    }
    template <class T> T& Control(int id) const {
        auto* control = page->findChild<T*>(QStringLiteral("c%1").arg(id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    // Only `active`'s digital radios and label are enabled.
    void ExpectOnlyGroupEnabled(const Group& active) const {
        for (const Group& group : Groups()) {
            const bool on = group.analogRadio == active.analogRadio;
            EXPECT_EQ(Control<QLabel>(group.label).isEnabled(), on) << group.label;
            for (int id : group.digitalRadios)
                EXPECT_EQ(Control<QRadioButton>(id).isEnabled(), on) << id;
        }
    }

    const testsupport::EnglishPack m_pack;
    testsupport::FakeSettingsHost host;
    // Declared after host so that it is destroyed first, since the page is constructed on that
    // host.
    std::unique_ptr<CRtmChComposition> page;
    // Empty until the page sends a request, which keeps "never asked" apart from "asked to
    // disable".
    std::optional<bool> okEnabled;
};

TEST_F(RtmChCompositionTest, OpensOnTheWorkingCopysCounts) {
    Open();
    EXPECT_TRUE(Control<QRadioButton>(16102).isChecked());
    EXPECT_TRUE(Control<QRadioButton>(16123).isChecked());
    ExpectOnlyGroupEnabled(Groups()[2]);
}

TEST_F(RtmChCompositionTest, EachAnalogRadioEnablesOnlyItsDigitalGroup) {
    Open();
    // The page opens on index 2, so visiting it last makes every click change the group.
    for (int order : {0, 4, 1, 3, 2}) {
        const Group& group = Groups()[std::size_t(order)];
        SCOPED_TRACE(group.analogRadio);
        ASSERT_TRUE(ClickButton(*page, QStringLiteral("c%1").arg(group.analogRadio)));
        ExpectOnlyGroupEnabled(group);
        // The group with 4 analog channels has an empty list, on which front() would be undefined.
        // In the others a switch selects the first radio, 0 digital channels.
        if (!group.digitalRadios.empty()) {
            EXPECT_TRUE(Control<QRadioButton>(group.digitalRadios.front()).isChecked());
        }
    }
}

TEST_F(RtmChCompositionTest, LeavingWritesANewCompositionAsTheSourcePageDoes) {
    // This value and the trigger start nonzero so that the zeros expected after leaving prove a
    // reset.
    SetField(host.session.param, wavetap::trace_field::bsrcpU(0), 7);
    host.session.edit.TriggerOn[2] = 1;
    Open();
    ASSERT_TRUE(ClickButton(*page, "c16103"));
    ASSERT_TRUE(ClickButton(*page, "c16130"));
    EXPECT_TRUE(page->OnKillActive());
    const STraceConfig& edit = host.session.edit;
    EXPECT_EQ(edit.AnalogCount, 1);
    EXPECT_EQ(edit.DigitalCount, 3);
    // One analog slot is followed by three digital ones; slot 4, digital before, becomes unused.
    EXPECT_EQ(edit.ChannelKind, (std::array<std::int16_t, 8>{1, 2, 2, 2, 0, 0, 0, 0}));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(edit.DigitalBlock[std::size_t(i)], 3) << i;
        EXPECT_EQ(edit.SourceIndex[std::size_t(i)], 5) << i;
    }
    EXPECT_EQ(edit.TriggerOn[2], 0);
    EXPECT_EQ(host.session.param.bytes[16], 0);
}

TEST_F(RtmChCompositionTest, LeavingWithTheSameCountsKeepsTheSlots) {
    host.session.edit.TriggerOn[3] = 1;
    // Differs from the 3 that a refill would write, so a needless rewrite would show.
    host.session.edit.DigitalBlock[3] = 2;
    Open();
    ASSERT_TRUE(ClickButton(*page, "c16101"));
    ASSERT_TRUE(ClickButton(*page, "c16102"));
    // Changing groups dropped the digital choice to 0, so 3 must be picked again to return to the
    // starting counts.
    ASSERT_TRUE(ClickButton(*page, "c16123"));
    // Taken after the clicks, so the comparison covers only what leaving the page does.
    const TraceConfigBytes before = EncodeTraceConfig(host.session.edit);
    EXPECT_TRUE(page->OnKillActive());
    EXPECT_EQ(EncodeTraceConfig(host.session.edit), before);
}

TEST_F(RtmChCompositionTest, OkIsOfferedOnlyWhileSettingsAreAllowedAndNoCaptureRuns) {
    struct Case {
        bool allowed;
        TraceState state;
        bool ok;
    };
    // The first case meets both conditions; each of the others breaks just one.
    for (const Case c :
         {Case{true, kTraceIdle, true}, Case{false, kTraceIdle, false}, Case{true, kTraceRunning, false}}) {
        host.allowed = c.allowed;
        host.session.state = c.state;
        // Clears the previous case's answer, which could otherwise pass for a new one.
        okEnabled.reset();
        Open();
        ASSERT_TRUE(okEnabled.has_value());
        EXPECT_EQ(*okEnabled, c.ok) << c.allowed << " " << c.state;
    }
}

} // namespace
