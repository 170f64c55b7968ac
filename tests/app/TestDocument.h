// A small document kind for tests of the document machinery: a text file,
// shown in a label. It loads into a copy first, so a failed load changes
// nothing, and it remembers the station it was created for.
#pragma once

#include "DocTemplate.h"
#include "Document.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "View.h"

#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

class TestDocument : public CUieDocument {
public:
    QString text;
    int createdForStation = -99;

    bool OnNewDocument() override {
        createdForStation = g_nNewDocStation;
        return true;
    }
    bool OnOpenDocument(const QString& path) override {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.peek(4) == "BAD!") {
            platform::MessageBoxRequest request;
            request.text = QStringLiteral("cannot read ") + path;
            platform::showMessageBox(nullptr, request);
            return false;
        }
        text = QString::fromUtf8(file.readAll());
        return true;
    }
    bool OnSaveDocument(const QString& path) override {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        return file.write(text.toUtf8()) >= 0;
    }
};

class TestView : public CUieView {
public:
    explicit TestView(CUieDocument& document) : CUieView(document) {
        auto* layout = new QVBoxLayout(this);
        label = new QLabel(this);
        layout->addWidget(label);
    }
    void OnUpdate(CUieView*, long, QObject*) override {
        if (auto* document = static_cast<TestDocument*>(GetDocument()))
            label->setText(document->text);
    }
    QLabel* label;
};

inline std::unique_ptr<CUieDocTemplate> MakeTestTemplate(int resourceId) {
    return std::make_unique<CUieDocTemplate>(
        resourceId, [] { return std::make_unique<TestDocument>(); },
        [](CUieDocument& document) -> CUieView* { return new TestView(document); });
}
