// The window of one view of a document inside the main window. Its caption
// is the document title (the trace title for a trace), with ":n" when the
// document has several windows; it can be made as small as the user likes.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>

class CUieView;

class QMdiArea;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(CUieView& view, QWidget* parent = nullptr);

    CUieView* GetActiveView() const { return m_view; }

    // Rewrites the caption from the document title and the window number.
    void OnUpdateFrameTitle();

    // Position of this window among its document's windows, from 1; 0 when
    // the document has only this one.
    int WindowNumber() const;

    // Adds the window to the main window's document area; it takes its first
    // size and place when it first shows.
    void PlaceIn(QMdiArea& area);

    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Place(QMdiArea& area);

    CUieView* m_view;
    QPointer<QMdiSubWindow> m_previous;
    QPointer<QMdiArea> m_placeIn;
};

// The caption text of a trace document's window; the trace document installs it.
using TraceTitleFunction = QString (*)();
void SetTraceDocTitleFunction(TraceTitleFunction function);
