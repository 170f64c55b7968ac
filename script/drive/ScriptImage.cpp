/*
 * Defines the two shared buffers, zeroed so that both start empty.
 */
#include "ScriptImage.h"

SScriptImage g_ScriptImage = {};
SCompileError g_CompileError = {};
