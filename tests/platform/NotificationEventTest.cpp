/*
 * Checks how a control's notice reaches its parent widget, either inside the notifyParent call or
 * later from the event queue. A recorder on the parent collects what arrives, and sendPostedEvents
 * stands in for the event loop, so posted notices appear only after it runs. The remaining tests
 * cover widgets that are missing or destroyed between posting and delivery.
 */
#include "NotificationEvent.h"
#include "NotificationRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>
#include <string>

namespace {

struct Delivered {
    platform::Delivery how;
    bool beforeReturn; // the parent has it when notifyParent returns
};

class NotificationDelivery : public ::testing::TestWithParam<Delivered> {};

TEST_P(NotificationDelivery, ReachesTheParentNowWhenSentAndFromTheEventLoopWhenPosted) {
    QWidget parent;
    auto* control = new QWidget(&parent);
    testsupport::NotificationRecorder recorder(parent);

    ASSERT_TRUE(platform::notifyParent(*control, GetParam().how, 210, 1234));
    EXPECT_EQ(recorder.Notices().size(), GetParam().beforeReturn ? 1u : 0u);

    // A sent notice has already arrived, so for that case the count staying at one shows it was
    // not queued as well.
    QCoreApplication::sendPostedEvents(&parent);
    ASSERT_EQ(recorder.Notices().size(), 1u);
    EXPECT_EQ(recorder.Notices()[0].code, 210);
    EXPECT_EQ(recorder.Notices()[0].controlId, 1234);
    // The argument was the number 1234, so it arrives as the control id and no control is named; a
    // widget argument gives id 0 instead.
    EXPECT_EQ(recorder.Notices()[0].control, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, NotificationDelivery,
                         ::testing::Values(Delivered{platform::Delivery::Sent, true},
                                           Delivered{platform::Delivery::Posted, false}),
                         [](const auto& param) {
                             return std::string(param.param.how == platform::Delivery::Sent ? "Sent"
                                                                                            : "Posted");
                         });

TEST(Notification, ArgumentNamesTheControlAndNoneOnceTheControlHasGone) {
    QWidget parent;
    auto* stays = new QWidget(&parent);
    auto* goes = new QWidget(&parent);
    testsupport::NotificationRecorder recorder(parent);

    ASSERT_TRUE(platform::notifyParent(*stays, platform::Delivery::Posted, 201, stays));
    ASSERT_TRUE(platform::notifyParent(*goes, platform::Delivery::Posted, 203, goes));
    // The notice is addressed to the parent, so it survives this delete and still carries code
    // 203, but its control must read null, not dangle.
    delete goes;
    QCoreApplication::sendPostedEvents(&parent);

    ASSERT_EQ(recorder.Notices().size(), 2u);
    EXPECT_EQ(recorder.Notices()[0].control, stays);
    EXPECT_EQ(recorder.Notices()[0].controlId, 0);
    EXPECT_EQ(recorder.Notices()[1].code, 203);
    EXPECT_EQ(recorder.Notices()[1].control, nullptr);
}

TEST(Notification, ControlWithoutParentNotifiesNoOne) {
    QWidget alone;
    testsupport::NotificationRecorder recorder(alone);
    EXPECT_FALSE(platform::notifyParent(alone, platform::Delivery::Sent, 202, &alone));
    EXPECT_FALSE(platform::notifyParent(alone, platform::Delivery::Posted, 213, 7));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(recorder.Notices().empty());
}

// Counts the notices that reach any object of the program.
class AnyReceiverNotices : public QObject {
public:
    // A filter on the application object sees events for other objects before they do, so no
    // surviving parent is needed to count a notice.
    AnyReceiverNotices() { QCoreApplication::instance()->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == platform::NotificationEvent::notificationType())
            ++count;
        // False lets the event go on to its receiver, so counting does not change delivery.
        return false;
    }
};

TEST(Notification, PostedNoticeToAParentThatWentIsDropped) {
    auto parent = std::make_unique<QWidget>();
    auto* control = new QWidget(parent.get());
    ASSERT_TRUE(platform::notifyParent(*control, platform::Delivery::Posted, 210, 5));
    AnyReceiverNotices delivered;
    parent.reset(); // the sanitizer build also catches a notice delivered to freed memory
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered.count, 0) << "the notice outlived its parent";
}

} // namespace
