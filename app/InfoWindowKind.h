// The one floating information window that shows a parameter entry. The main
// frame owns it but may not know its class (the parameter editor builds on
// the frame, not the other way), so the editor hands the frame at start how
// to make it, how to keep its placement and which documents it serves.
#pragma once

#include <functional>

class CUieDocument;
class QWidget;

struct CInfoWindowKind {
    // Makes the window, hidden, owned by `parent`; null when it cannot be made.
    std::function<QWidget*(QWidget* parent)> create;
    // Stores (save) or restores the window's placement in the main
    // configuration file.
    std::function<void(QWidget* window, bool save)> saveRestorePlacement;
    // True for a document whose entries the window shows.
    std::function<bool(const CUieDocument& document)> servesDocument;

    explicit operator bool() const { return static_cast<bool>(create); }
};
