// The file dialog helper's create prompt, answered through the test hooks.
#include "FileDialog.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <deque>

TEST(FileDialogCreatePrompt, OnlyAMissingFileIsAskedForAndNoAsksTheDialogAgain) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("here.csv"));
    // The temporary QFile creates an empty file and closes it when it is destroyed at the end of
    // the statement.
    QFile(existing).open(QIODevice::WriteOnly);
    const QString missing = dir.filePath(QStringLiteral("new.csv"));

    std::deque<QString> answers;
    int asked = 0;
    // Stands in for the dialog: each call takes the next queued path, and an empty queue answers
    // with an empty string, as Cancel does. It captures locals by reference, so the previous
    // answerer has to be put back before the test returns.
    const auto previous = platform::setFileDialogAnswerer([&](const platform::FileDialogRequest&) {
        ++asked;
        const QString answer = answers.empty() ? QString() : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    });
    platform::FileDialogRequest request;
    request.createPrompt = true;

    testsupport::MessageBoxRecorder boxes;
    answers = {existing};
    EXPECT_EQ(platform::showFileDialog(nullptr, request), existing);
    EXPECT_TRUE(boxes.Boxes().empty()) << "an existing file needs no question";

    boxes.QueueAnswer(QMessageBox::No);
    answers = {missing}; // then the person cancels
    EXPECT_EQ(platform::showFileDialog(nullptr, request), QString());
    // One call for the existing file, one for the missing file, and one more because No opened the
    // dialog again.
    EXPECT_EQ(asked, 3);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(missing));

    boxes.QueueAnswer(QMessageBox::Yes);
    answers = {missing};
    EXPECT_EQ(platform::showFileDialog(nullptr, request), missing);
    EXPECT_FALSE(QFile::exists(missing)) << "the caller creates the file, not the dialog";

    request.createPrompt = false;
    answers = {missing};
    EXPECT_EQ(platform::showFileDialog(nullptr, request), missing);
    // The two boxes are those answered No and Yes; the last call added none.
    EXPECT_EQ(boxes.Boxes().size(), 2u) << "no question without the prompt";
    platform::setFileDialogAnswerer(previous);
}
