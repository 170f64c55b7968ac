// Base of every view: a widget that shows one document in a frame.
#pragma once

#include "CommandTarget.h"

#include <QWidget>

#include <array>

class CUieDocument;

class CUieView : public QWidget, public CUieCmdTarget {
    Q_OBJECT
public:
    explicit CUieView(CUieDocument& document, QWidget* parent = nullptr);
    ~CUieView() override;

    CUieDocument* GetDocument() const { return m_document; }
    // The document window that holds the view (null before it is placed).
    QWidget* Frame() const;

    // Leaves the document at once (its window is closing; the widget itself
    // goes later).
    void DetachFromDocument();

    // Once the frame is built and the document is loaded or new.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    // The document changed (UpdateAllViews); `hint` says how.
    virtual void OnUpdate(CUieView* sender, long hint, QObject* object);

private:
    CUieDocument* m_document;
    // The view's connections to its document's signals, cut when it leaves.
    std::array<QMetaObject::Connection, 3> m_documentLinks;
};
