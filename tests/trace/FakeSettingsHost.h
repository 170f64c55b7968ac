// A stand-in for the trace view as the settings pages see it: catalogues
// the test writes in code, the drive type of each connection entry, and the
// settings-allowed flag.
#pragma once

#include "TraceSession.h"
#include "TraceSettingsHost.h"

#include <array>
#include <cstring>
#include <memory>

namespace testsupport {

// The pages get references into this object: what they write through WorkingConfig and
// WorkingParam lands in session.edit and session.param, where a test can read it back. A test
// changes the answers by setting the public members directly.
class FakeSettingsHost final : public CTraceSettingsHost {
public:
    bool IsSettingsAllowed() const override { return allowed; }
    bool IsCaptureRunning() const override { return session.state == kTraceRunning; }
    int TriggerSamples() const override { return 500; }
    const TraceDriveTypes& DriveTypes() const override { return driveTypes; }
    SScopeStyles& LineStyles() override { return styles; }
    STraceConfig& WorkingConfig() override { return session.edit; }
    STraceParam& WorkingParam() override { return session.param; }
    const SAnalogCatalog& AnalogCatalog() const override { return *analog; }
    const SDigitalCatalog& DigitalCatalog() const override { return *digital; }

    // Record `position` of type `type`'s analog table; an empty name is a
    // record the lists skip.
    void SetSource(int type, int position, const char* name, int code) {
        STraceSourceTable& table = (*analog)[static_cast<std::size_t>(type)];
        STraceSource& source = table.records[static_cast<std::size_t>(position)];
        // The copy leaves the last byte alone; it is zero because make_unique value-initialises
        // the catalogue, so a name that is too long is cut and still terminated.
        std::strncpy(source.Name, name, sizeof source.Name - 1);
        source.SrcIndex = static_cast<std::uint8_t>(code);
        source.Listed = 1;
        // The count only grows. Setting position 3 first makes it 4, setting position 1 later
        // keeps it, and the positions between stay as records with empty names.
        table.count = std::max(table.count, position + 1);
    }
    void SetBlock(int type, int block, const char* name) {
        SDigitalTable& table = (*digital)[static_cast<std::size_t>(type)];
        std::strncpy(table.blocks[static_cast<std::size_t>(block)].BlockName, name, 31);
        table.NumofBlock = std::max(table.NumofBlock, block + 1);
    }
    // This raises the block's number of entries but not the table's number of blocks, so the block
    // itself has to be announced through SetBlock.
    void SetSignal(int type, int block, int entry, const char* name, int fileNo, int bitPosi) {
        SDigitalBlock& b = (*digital)[static_cast<std::size_t>(type)].blocks[static_cast<std::size_t>(block)];
        SDigitalEntry& e = b.entries[static_cast<std::size_t>(entry)];
        std::strncpy(e.Name, name, sizeof e.Name - 1);
        e.FileNo = static_cast<std::uint8_t>(fileNo);
        e.BitPosi = static_cast<std::uint8_t>(bitPosi);
        // The block number kept in the entry is the zero-based index of its block.
        e.BlockNo = block;
        b.NumofData = std::max(b.NumofData, entry + 1);
    }

    STraceSession session;
    bool allowed = true;
    TraceDriveTypes driveTypes{};
    SScopeStyles styles{};
    std::unique_ptr<SAnalogCatalog> analog = std::make_unique<SAnalogCatalog>();
    std::unique_ptr<SDigitalCatalog> digital = std::make_unique<SDigitalCatalog>();
};

} // namespace testsupport
