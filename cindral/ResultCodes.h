// The 16-bit result codes of the parameter and connection library: 0 for
// success, negative for a failure. The drive's own refusals arrive as −n
// from status word 0x8000 + n (docs/link-protocol.md, section 6); the codes
// below are the library's. getErrorText gives the text of each.
#pragma once

namespace cindral {

enum ResultCode : short {
    kOk = 0,

    // Station access (docs/link-protocol.md, section 7.2).
    kStationOutOfRange = -10,   // station outside 1..256
    kPortUnavailable = -11,     // the port cannot be opened or has gone
    kInvalidRequest = -13,      // bad argument: station, parameter, count, buffer
    kNoCurrentConnection = -15, // the connection table has no current drive
    kPortLocked = -18,          // lockComPort: the port lock is held
    kTraceLocked = -19,         // enterLock/queryLock: the trace lock is held

    // Drive status notes and refusals the callers test.
    kInitialised = -29, // done after a parameter initialisation (status 0x401D)
    kCancelled = -31,
    kOutOfRange = -43,
    kNoSuchParameter = -44,
    kWrongState = -45,
    kUnknownCommand = -46,
    kPasswordRequired = -47,
    kNoData = -48,

    // The library's files and conversions.
    kListFileUnreadable = -50, // the connection list cannot be read
    kListFileDamaged = -51,    // the connection list is not a valid list
    kListFileNotWritten = -52, // the connection list could not be saved
    kSettingsNotWritten = -53, // the communication settings could not be saved
    kUnknownValueFormat = -54,
    kValueNotConvertible = -55, // the value does not fit the format's raw range
    kNoConfigFolder = -56,      // no configuration folder is known
    kVerifyFailed = -57,        // a value read back differs from the value written
    kNothingToWrite = -58,      // the write mode chooses no parameter of the set

    // Parameter sets and parameter files (docs/fpd-format.md).
    kParaFileUnreadable = -60,  // the file cannot be opened or read
    kParaFileTruncated = -61,   // the file ends early
    kParaFileTooLarge = -62,    // larger than any parameter file can be
    kParaFileWrongMagic = -63,  // not a parameter file
    kParaFileNewer = -64,       // written by a newer version of the format
    kParaFileChecksum = -65,    // the checksum does not match the contents
    kParaFileBadCount = -66,    // an entry or record count beyond the set's room
    kParaFileDamaged = -67,     // a field that no valid file holds
    kParaSetOtherModel = -68,   // the file or drive is of another model series than asked
    kParaSetUnknownModel = -69, // the model's parameter definitions are not installed
    kParaFileNotSaved = -70,    // the file could not be written; the old file is kept

    // The link.
    kWriteProtected = -72, // P2.74
    kShortReply = -73,     // the drive's reply is shorter than the protocol's reply to the request
    kPartlyRead = -74,
    kEditPermitOff = -75, // an "edit permit" input is off
    kCorruptedReply = -76,
    kDriveRefused = -77, // Modbus exception or refusal without a reason
    kNoReply = -78,      // no connection: the drive does not answer
    kReadOnly = -79,
};

} // namespace cindral
