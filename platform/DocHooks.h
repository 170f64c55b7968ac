// What documents ask of the application without depending on it: the
// recent-file list and the window a new view goes into. The application
// installs them at start.
#pragma once

#include <QString>

#include <functional>

class CUieDocument;
class CUieView;
class QWidget;

namespace platform {

struct DocHooks {
    // A path opened or saved by the user, for the recent-file list.
    std::function<void(const QString&)> addToRecent;
    // Puts a new view into a document window of the main window and returns
    // the window (not yet shown). Deleting the window deletes the view.
    std::function<QWidget*(CUieView&)> createFrame;
};

void setDocHooks(DocHooks hooks);
const DocHooks& docHooks();

} // namespace platform
