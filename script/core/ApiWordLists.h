// The editor's API words, built from the script-API list: one keyword list
// of every API identifier, and four completion lists by group.
#pragma once

#include "ScriptApiList.h"

#include <QByteArray>

struct SApiWordLists {
    QByteArray keywords; // identifiers each followed by a blank
    QByteArray srv;      // groups 2-4, "name()" entries by line feed, each once
    QByteArray tim;      // group 5
    QByteArray axis;     // group 6
    QByteArray math;     // group 7
};

// UTF-8 bytes, as the editor takes them; nothing is sorted.
SApiWordLists BuildApiWordLists(const SScriptApiList& list);
