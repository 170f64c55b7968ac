// What a document window asks of the main window it sits in: its title
// follows the active document. The document window knows the main window
// only through this.
#pragma once

class CChildFrameHost {
public:
    virtual void OnUpdateFrameTitle() = 0;

protected:
    ~CChildFrameHost() = default;
};
