// The one find state of the program: the last find and replace texts and
// options, kept between dialogs and shared by every editor, and the find
// dialog that is open.
#pragma once

#include <QPointer>
#include <QString>

class CScintillaFindReplaceDlg;

struct SFindState {
    QPointer<CScintillaFindReplaceDlg> openDialog;
    QString findText;
    QString replaceText;
    bool matchCase = false;
    bool searchDown = true;
    bool wholeWord = false;
    // Never set: the dialog offers no regular expressions.
    bool regExp = false;
};

SFindState& FindState();
