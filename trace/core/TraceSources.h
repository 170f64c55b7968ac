// The trace sources each servo type offers, read from section
// [Scope_Source_Type] of its servo-type file: analog sources (what a channel
// can record and how its raw values become physical ones) and digital signals
// (one bit of a drive status word each, grouped in blocks). The tables have
// fixed sizes; whatever a file says beyond them is not read.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// Servo types that take part in tracing, at most.
inline constexpr int kScopeTypes = 9;
// Analog sources read per type, and how many of them a channel can choose.
inline constexpr int kAnalogSources = 50;
inline constexpr int kListedSources = 32;
// Digital blocks per type and signals per block.
inline constexpr int kDigitalBlocks = 16;
inline constexpr int kDigitalEntries = 30;

// One analog source. Texts are NUL-terminated UTF-8, cut on a character
// boundary to fit.
struct STraceSource {
    std::uint8_t SrcIndex = 0;       // the source code sent to the drive
    std::int32_t MaxCommData = 0;    // raw full scale
    char ConversionFormula[32] = {}; // "numerator/denominator:decimals"
    std::int16_t Sign = 0;           // 1 signed, 0 unsigned
    char Name[128] = {};
    std::int16_t DataFormat = 0; // decimals of value texts; the command block's Format
    std::int16_t Reserved = 0;
    std::int16_t SignCopy = 0;
    std::int16_t UnitNo = 0; // unit text: string 13999 + UnitNo
    char UnitName[20] = {};
    float MaxValue = 0.0f; // physical range
    float MinValue = 0.0f;
    std::int16_t Listed = 0; // 1 (or 3) for a loaded record, 0 for an empty slot
};

// The analog sources of one type. `count` is the file's Analog_NumofData held
// to kAnalogSources; negative (no file, no key) means no sources.
struct STraceSourceTable {
    std::array<STraceSource, kAnalogSources> records{};
    std::int32_t count = 0;
};
using SAnalogCatalog = std::array<STraceSourceTable, kScopeTypes>;

struct SDigitalEntry {
    char Name[128] = {};
    std::uint8_t FileNo = 0;  // the status word
    std::uint8_t BitPosi = 0; // the bit in it
    std::int32_t BlockNo = 0; // the block as the file names it (-1 without the key)
};

struct SDigitalBlock {
    std::int32_t NumofData = 0; // held to kDigitalEntries
    char BlockName[32] = {};
    std::array<SDigitalEntry, kDigitalEntries> entries{};
};

// The digital signals of one type. `NumofBlock` is held to kDigitalBlocks.
struct SDigitalTable {
    std::int32_t NumofBlock = 0;
    std::array<SDigitalBlock, kDigitalBlocks> blocks{};
};
using SDigitalCatalog = std::array<SDigitalTable, kScopeTypes>;

// The types 0 .. ScopeEnableNum - 1 of the main file that trace, at most
// kScopeTypes: a type takes part unless its ScopeEnable_Inverter<t> is 0.
std::array<bool, kScopeTypes> ReadScopeEnabledTypes();
// The same flags into `enabled`, as many as it holds whatever ScopeEnableNum
// says; the flags beyond ScopeEnableNum are false.
void ReadScopeEnableFlags(std::span<bool> enabled);

// Reads the analog sources of every enabled type, each type's servo-type file
// parsed once. An enabled type's table is replaced whole; a disabled type's
// stays as it was. A type without a file gets no sources (count -1).
void LoadAnalogSources(SAnalogCatalog& catalog);

// Reads the digital signals of every enabled type into a cleared catalogue.
void LoadDigitalSignals(SDigitalCatalog& catalog);
