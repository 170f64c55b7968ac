// The parameter-set calls of the library: filling a set record
// (ParaSetRecord.h) with the defaults of a drive model, from a parameter file
// or from a drive, saving it to a file or writing it to a drive, and the
// edits, texts and rules the parameter editor asks about one entry. Every
// call returns a 16-bit code (0 success, ResultCodes.h) and leaves the set
// as it was when it fails, unless said otherwise.
//
// Drive transfers run on the caller's thread (the progress dialog's worker):
// they advance the set's progress counters, stop with −31 when they find −31
// in the set's result code between two requests, and leave their result in
// the result code. Access to those fields goes through ParaSetFields.h.
#pragma once

#include "ParaSetRecord.h"

// Fills the set.
// - new default set (path and target null): the model named by the set's
//   taken-over model text (header 5489, when 5757 is 1) if it is of series
//   `kind`, else the first model of that series; every value its default.
// - parameter file (path given): the set stored in the ".FPD" file. `kind`
//   ≥ 0 must be the file's model series (else kParaSetOtherModel).
// - drive (target = connection entry number as decimal text): the
//   parameters of that entry's drive. `mode` 1 takes the values read as the
//   drive's (reference values set, change marks and write results cleared);
//   mode 0 only takes the values. A set already built for the drive's model
//   keeps its texts, marks and option list; otherwise it is rebuilt for that
//   model. Returns kPartlyRead when the drive lacks some parameters (they
//   keep their defaults); any failure to reach the drive leaves the set
//   untouched.
// The option list (handle at 2711) receives the records stored in a file; a
// new default set's list is emptied; a drive read leaves it alone.
[[nodiscard]] short loadParaSet(const char* path, const char* target, int kind, int mode, SPrdPara_Data* set);

// Saves the set.
// - parameter file (path given, target null): written atomically; a failed
//   save leaves the old file and returns kParaFileNotSaved.
// - drive (target = connection entry number as decimal text), by `mode`:
//   0 the parameters of the enabled option groups; 1 every parameter;
//   2 the parameters with a change mark or a failed earlier write;
//   3 the parameters whose value differs from their default; 4 the
//   parameters whose value differs from the drive's (read first); 5 the
//   marked parameters. Parameters the drive owns (read-only by definition)
//   are left out of modes 0, 1, 3 and 4. A parameter that needs an access
//   level not granted (`level1`, `level2`) gets write status −79 and is not
//   sent. `optionA` nonzero reads every written parameter back and marks a
//   difference (kVerifyFailed); `optionB` zero leaves P2.97 (the protocol
//   selection) out. With the model-mismatch byte (652) set, parameters the
//   drive does not have are passed over instead of failing.
//   Every parameter sent gets its write status (0, or the drive's reason);
//   a parameter the transfer did not reach gets the transfer's result. The
//   change mark of each parameter written is cleared. Header 2727 counts the
//   parameters written. Returns 0 when the drive answered throughout (even
//   if it refused some parameters), kWriteProtected/kEditPermitOff when
//   writing is disabled in the drive, −31 when stopped, else the link's code.
[[nodiscard]] short saveParaSet(const char* path, const char* target, int kind, int mode, SPrdPara_Data* set,
                                unsigned char level1, unsigned char level2, int optionA, int optionB);

// Copies the whole record (option list handle included).
short copyParaSet(const SPrdPara_Data* source, SPrdPara_Data* set);

// Stores a value (display units) in entry `entry`: kInvalidRequest outside
// the entries in use or for an undefined entry, kValueNotConvertible when it
// is not a number, kOutOfRange outside [minimum, maximum], −41/−42 when a
// rule between parameters restricts it (nothing stored). The value is
// rounded to the parameter's raw step; a changed value gets the change mark.
[[nodiscard]] short setParaValue(SPrdPara_Data* set, int entry, double value);

// The set's comment into `buffer` (kCommentBufferBytes bytes).
short getComment(const SPrdPara_Data* set, char* buffer);
// Stores the comment (at most 999 characters are kept).
short setComment(SPrdPara_Data* set, const char* text);

// The list kind of an entry: 2, 3, 4, 5, 12, 14 numeric, any other a list of choices.
[[nodiscard]] short getParaListInfo(const SPrdPara_Data* set, int entry, int* kind);
// 0 when the entry's present value is allowed; −41 when another parameter's
// value limits it, −42 when a ratio between two parameters is out of bounds.
[[nodiscard]] short getParaRestriction(const SPrdPara_Data* set, int entry);
// Nonzero when the entry may not be changed (the drive owns it, or it is not
// defined); 0 when it may.
[[nodiscard]] short checkParaChangeable(const SPrdPara_Data* set, int entry);
// Marks the entries of each option group as the option flags (5109) say and
// counts the groups (5105).
short applyOptionFlags(SPrdPara_Data* set);
// The entry whose code text is `code` ("691"), or null.
SPrdPara_Entry* findParaByCode(SPrdPara_Data* set, const char* code);

// Nonzero when the parameter of code text `code` limits others.
[[nodiscard]] short isLinkedPara(const char* code, int setKind);
// After entry `entry` changed: the values it limits are brought within its
// new limit (and marked changed). Returns 0.
short updateLinkedParas(SPrdPara_Data* set, int entry);

// Builds the set for the model named by `modelText` (a text of getKindName,
// either form) with default values; kParaSetUnknownModel when no installed
// model of series `modelKind` has that text.
[[nodiscard]] short initSetForModel(int modelKind, int reserved, SPrdPara_Data* set, const char* modelText);
// Chooses variant `selection` (0: the model itself, ModelDef::variants) of
// the set's model for the set: the parameters the variants set take the
// chosen variant's values (ApplyModelVariant). `modelCode` names the set's
// model by its P3.91 code or by its model number (ModelNumber.h); another
// model or a selection past the list is refused, the set unchanged.
[[nodiscard]] short setSetModel(SPrdPara_Data* set, int modelCode, int selection);
// A text about the set into `text` (260 bytes): item 2 the model name, 3 a
// header line (model, name or file, time stamp), 12 the number of
// parameters and the ROM version. `work` is not used.
short getSetInfoText(const SPrdPara_Data* set, int item, char* work, char* text);
// Stores the path text (header 70).
short setSetPath(SPrdPara_Data* set, const char* path);

// Model texts into 260-byte buffers. getKindName: flag 0 the model's long
// text, flag 1 the ROM text (getLibString(3000), "-", for series 0 and 1 the
// model code in 4 digits, the 4-character ROM version, a blank and the long
// text) of the model of series `kind` with that model code.
[[nodiscard]] short getKindName(int flag, int kind, int modelCode, char* text);
// Four texts that read "%s%s%s%s" in the order a, d, b, c: name, " ", "ROM ",
// version. `modelNumber` is composed as ModelNumber.h says, from P3.91, P3.99
// and the set kind.
[[nodiscard]] short getModelName(int modelNumber, char* a, char* b, char* c, char* d);
// The text of variant `i` of the model (0: the model itself, then the
// variants of its model file); kInvalidRequest past the last.
[[nodiscard]] short getModelListItem(int i, int modelNumber, char* text);
// The library's own texts: 3000 is the prefix of ROM texts.
short getLibString(int id, char* text);

// Identifies a file by its name: ".FPD" type 1 (with the stored model series
// as `kind` and the model name as `text`, 20 bytes), ".PDC" type 2 (series
// "QVR7" kind 1, "QVT4" kind 0, `text` the series; another header, another
// series included, gives kParaFileWrongMagic). A file that does not exist
// yet is classified by its name and leaves `kind` alone. −5 for other names;
// a parameter file that cannot be read gives its load code.
[[nodiscard]] short getParaFileInfo(const char* path, int* type, int* kind, char* text, int* extra);

// Takes the next comma-separated field from *cursor into `token` (`size`
// bytes, blanks around the field removed) and moves the cursor past its
// comma. Returns 0, or kInvalidRequest when no field is left.
[[nodiscard]] short nextToken(const char** cursor, char* token, int size);
// Packed decimal, most significant digit first (12 → 0x12), n = 1..5 bytes.
// decodeBcd gives −1 for a nibble above 9; encodeBcd returns kInvalidRequest
// for a value that is negative or has more than 2n digits.
long long decodeBcd(const unsigned char* bytes, int n);
[[nodiscard]] short encodeBcd(long long value, unsigned char* bytes, int n);
