#include "ScriptDocTemplate.h"

#include "CommandIds.h"
#include "ScriptEditDoc.h"
#include "ScriptEditView.h"

namespace {
constexpr unsigned kScriptFilterId = 10809;
// Place of ".SSC" in File New's list of functions.
constexpr int kScriptFileNewFunction = 3;
} // namespace

CUieDocKind ScriptDocKind() {
    CUieDocKind kind;
    kind.extension = QStringLiteral(".SSC");
    kind.filterId = kScriptFilterId;
    kind.opensFiles = true;
    kind.singleDocument = true;
    kind.reloadsOnOpen = true;
    // It talks to the drive its window shows, through its own copy of the
    // connection table, so the table may change while it is open.
    kind.usesDrives = true;
    kind.fileNewFunction = kScriptFileNewFunction;
    kind.fileNewIcon = QStringLiteral(":/icons/10142.png");
    kind.openCommand = cmd::ScriptEditor;
    constexpr int kSeparator = CUieDocMenu::kSeparator;
    kind.menu.captionId = QStringLiteral("M10142.0");
    // Upload, the drive's script, the file's export and tables, then About.
    kind.menu.commands = {3051,       kSeparator, 33021, 33023,      33025,
                          kSeparator, 33033,      33038, kSeparator, CScriptEditView::kAbout};
    return kind;
}

std::unique_ptr<CUieDocTemplate> MakeScriptDocTemplate() {
    return std::make_unique<CUieDocTemplate>(
        doc::Script, [](const OpenRequest&) { return std::make_unique<CScriptEditDoc>(); },
        [](CUieDocument& document) -> CUieView* { return new CScriptEditView(document); }, ScriptDocKind());
}
