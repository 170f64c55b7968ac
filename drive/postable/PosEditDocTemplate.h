// The position-table document kind (".PDC"): its files open and save, File
// New offers it, and its windows read from and write to drives.
#pragma once

#include <memory>

class CUieDocTemplate;
struct CUieDocKind;

// What the framework does with the kind.
CUieDocKind PosEditDocKind();
std::unique_ptr<CUieDocTemplate> MakePosEditDocTemplate();
