// The recent-file list of the File menu: the last six files opened or saved,
// newest first, kept in Quillmark.conf in the program folder beside the
// other settings. Without a program folder the list is empty and not kept.
#pragma once

#include <QStringList>

namespace platform {

class RecentFiles {
public:
    static constexpr int kSize = 6;

    // Moves `path` to the top of the list (once), dropping the oldest beyond six.
    static void Add(const QString& path);
    static void Remove(const QString& path);
    static QStringList List();
};

} // namespace platform
