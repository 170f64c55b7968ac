/*
 * Turns the script-API groups into byte lists for the editor in one pass, in the order of the API
 * list. An identifier is the call text before the first parenthesis; it joins the keywords
 * whatever its group, and the group index selects the completion list, if there is one, that gets
 * it as "name()".
 */
#include "ApiWordLists.h"

#include <QList>

namespace {

// Group indexes (0-based) that feed each completion list.
constexpr int kFirstSrvGroup = 1;
constexpr int kLastSrvGroup = 3;
constexpr int kTimGroup = 4;
constexpr int kAxisGroup = 5;
constexpr int kMathGroup = 6;

bool holdsEntry(const QByteArray& list, const QByteArray& entry) {
    // Whole entries are compared, so "Run()" is not found in a list that holds only "PreRun()".
    return list.split('\n').contains(entry);
}

void cutFinalLineFeed(QByteArray& list) {
    if (list.endsWith('\n'))
        list.chop(1);
}

} // namespace

SApiWordLists BuildApiWordLists(const SScriptApiList& list) {
    SApiWordLists words;
    for (std::size_t k = 0; k < list.groups.size(); ++k) {
        const int group = static_cast<int>(k);
        for (const SScriptApiEntry& api : list.groups[k].entries) {
            const qsizetype paren = api.callText.indexOf(u'(');
            const QByteArray identifier = paren < 0 ? QByteArray() : api.callText.left(paren).toUtf8();
            words.keywords += identifier + ' ';
            const QByteArray entry = identifier + "()";
            if (group >= kFirstSrvGroup && group <= kLastSrvGroup) {
                if (!holdsEntry(words.srv, entry))
                    words.srv += entry + '\n';
            } else if (group == kTimGroup) {
                words.tim += entry + '\n';
            } else if (group == kAxisGroup) {
                words.axis += entry + '\n';
            } else if (group == kMathGroup) {
                words.math += entry + '\n';
            }
        }
    }
    // Each entry was added with a line feed after it; the last one goes, so that splitting the
    // list gives no empty final word.
    cutFinalLineFeed(words.srv);
    cutFinalLineFeed(words.tim);
    cutFinalLineFeed(words.axis);
    cutFinalLineFeed(words.math);
    return words;
}
