/*
 * Answers message boxes without a user: the recorder takes each request, replies from its queue
 * and keeps the boxes in order for checking.
 */
#include "MessageBox.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

TEST(MessageBox, AnswererReceivesTheBoxAndChoosesTheButton) {
    testsupport::MessageBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::Cancel);
    platform::MessageBoxRequest request;
    request.text = "Write the parameters?";
    request.caption = "Quillmark";
    request.icon = QMessageBox::Question;
    request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    EXPECT_EQ(platform::showMessageBox(nullptr, request), QMessageBox::Cancel);
    // The first call used up the single queued Cancel, so this one gets Ok.
    EXPECT_EQ(platform::showMessageBox(nullptr, request), QMessageBox::Ok);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Write the parameters?");
    EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Question);
}
