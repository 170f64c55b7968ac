/*
 * Turns a result code into a sentence in English or Chinese. Two constant tables hold both
 * wordings of each code. A trace code is looked up in the trace table first and then handed to
 * ErrorText, which searches the general table and, failing that, builds a text around the number,
 * so no code is left without one. The two global functions at the end ask the platform for the
 * language and pass the finished text to CopyText, which checks the caller's buffer before writing
 * to it.
 */
#include "ErrorTexts.h"

#include "LanguagePack.h"
#include "ResultCodes.h"
#include "TextUtil.h"

#include <cstdio>

namespace cindral {
namespace {

// Both wordings point to string literals, so an entry owns nothing and stays valid for the whole
// run. A new entry needs both texts: one left out would be a null pointer, and the lookups build a
// std::string from whichever is chosen. The order of entries matters only if a code appears twice,
// when the first one wins.
struct CodeText {
    int code;
    const char* english;
    const char* chinese;
};

// Codes of the link results (Drivecall.h), the drive's status words
// (docs/link-protocol.md, section 6), the library (ResultCodes.h) and the
// program's own codes that reach the message boxes.
constexpr CodeText kTexts[] = {
    {1, "No drive was chosen to write to.", "未选择要写入的驱动器。"},
    {0, "The operation was completed.", "操作已完成。"},
    {2, "The drive did not answer within the response time-out.", "驱动器在响应超时时间内没有应答。"},
    {3, "The drive refused the command.", "驱动器拒绝了该命令。"},
    {4, "The drive answered with an error (Modbus exception).", "驱动器返回了错误应答（Modbus 异常）。"},
    {5, "The communication port cannot be opened or has been removed.", "通信端口无法打开或已被移除。"},
    {6, "The drive has no captured data to read.", "驱动器没有可读取的采集数据。"},
    {7, "Invalid request: the station, the size or the buffer is not valid.",
     "无效的请求：站号、数据长度或缓冲区无效。"},
    {9, "The drive's reply was shorter than the reply to this command must be.",
     "驱动器的应答比该命令规定的应答短。"},
    {-1, "The operation failed: a reply was corrupted or a check did not match.",
     "操作失败：应答数据损坏或校验不一致。"},
    {-2, "The operation is not possible with this drive or these data, or the file could not be written.",
     "该驱动器或数据不支持此操作，或文件无法写入。"},
    {-3, "The function is not enabled in the drive, or the file cannot be opened.",
     "驱动器中未启用该功能，或文件无法打开。"},
    {-4, "There is not enough memory.", "内存不足。"},
    {-5, "The file name is not valid for this kind of file.", "该文件名不适用于此类文件。"},
    {-6, "A system function failed.", "系统功能调用失败。"},
    {-7, "No file name was given.", "未指定文件名。"},
    {kStationOutOfRange, "The station number must lie between 1 and 256.", "站号必须在 1 到 256 之间。"},
    {kPortUnavailable, "The communication port cannot be opened. Check the communication settings.",
     "无法打开通信端口。请检查通信设置。"},
    {kInvalidRequest, "Invalid request: check the station, the parameter number and the count.",
     "无效的请求：请检查站号、参数编号和数量。"},
    {-14, "The connection to the drive could not be opened.", "无法打开与驱动器的连接。"},
    {kNoCurrentConnection, "No drive is selected in the connection table.", "连接表中未选择驱动器。"},
    {kPortLocked, "The communication port is in use.", "通信端口正在使用中。"},
    {kTraceLocked, "The trace function is in use.", "跟踪功能正在使用中。"},
    {-20, "Another drive read is already under way.", "另一个驱动器读取操作正在进行中。"},
    {-22, "The parameters of this drive model cannot be prepared.", "无法准备该驱动器型号的参数。"},
    {-24, "The file cannot be created.", "无法创建文件。"},
    {kInitialised, "Done: the drive's parameters were initialised.", "完成：驱动器参数已初始化。"},
    {kCancelled, "The operation was cancelled.", "操作已取消。"},
    {-41, "The value is restricted by the setting of another parameter.", "该值受其他参数设置的限制。"},
    {-42, "The value is restricted by the drive model or an option.", "该值受驱动器型号或选项的限制。"},
    {kOutOfRange, "The value lies outside the parameter's range.", "该值超出参数的设定范围。"},
    {kNoSuchParameter, "The drive has no such parameter.", "驱动器中没有该参数。"},
    {kWrongState, "Not possible in the drive's present state.", "在驱动器的当前状态下无法执行。"},
    {kUnknownCommand, "The drive does not know this command.", "驱动器不支持该命令。"},
    {kPasswordRequired, "A password is required, or the password is wrong.", "需要密码，或密码错误。"},
    {kNoData, "The drive has no data to return.", "驱动器没有可返回的数据。"},
    {kListFileUnreadable, "The connection list cannot be read.", "无法读取连接列表。"},
    {kListFileDamaged, "The connection list file is damaged; it was left as it is.",
     "连接列表文件已损坏；文件未作更改。"},
    {kListFileNotWritten, "The connection list could not be saved; the previous list was kept.",
     "无法保存连接列表；已保留原列表。"},
    {kSettingsNotWritten, "The communication settings could not be saved.", "无法保存通信设置。"},
    {kUnknownValueFormat, "The parameter's value format is unknown.", "参数的数值格式未知。"},
    {kValueNotConvertible, "The value cannot be converted for the drive.", "该值无法转换为驱动器数据。"},
    {kNoConfigFolder, "No configuration folder was found.", "未找到配置文件夹。"},
    {kVerifyFailed, "The value read back from the drive differs from the value written.",
     "从驱动器读回的值与写入的值不一致。"},
    {kNothingToWrite,
     "This write chooses no parameter of the set, so nothing was written. Check the enabled option groups.",
     "此写入方式未选中参数组中的任何参数，未写入任何参数。请检查已启用的选项组。"},
    {kParaFileUnreadable, "The parameter file cannot be opened or read.", "无法打开或读取参数文件。"},
    {kParaFileTruncated, "The parameter file is incomplete: it ends too early.",
     "参数文件不完整：文件提前结束。"},
    {kParaFileTooLarge, "The file is too large to be a parameter file.", "该文件太大，不是参数文件。"},
    {kParaFileWrongMagic, "The file is not a parameter file.", "该文件不是参数文件。"},
    {kParaFileNewer, "The parameter file was written by a newer version of the program.",
     "该参数文件由更新版本的程序写入。"},
    {kParaFileChecksum, "The parameter file is damaged: its checksum does not match.",
     "参数文件已损坏：校验和不一致。"},
    {kParaFileBadCount, "The parameter file is damaged: it claims more entries than a parameter set holds.",
     "参数文件已损坏：其条目数超出参数集的容量。"},
    {kParaFileDamaged, "The parameter file is damaged: it holds values no parameter set can have.",
     "参数文件已损坏：其中包含参数集不可能有的值。"},
    {kParaSetOtherModel, "The parameters belong to another drive model series.",
     "这些参数属于其他驱动器型号系列。"},
    {kParaSetUnknownModel, "The parameter definitions of this drive model are not installed.",
     "未安装该驱动器型号的参数定义。"},
    {kParaFileNotSaved, "The parameter file could not be saved; the previous file is unchanged.",
     "无法保存参数文件；原文件保持不变。"},
    {kWriteProtected, "Parameter writing is disabled in the drive (write protection, P2.74).",
     "驱动器禁止写入参数（写保护，P2.74）。"},
    {kShortReply, "Communication error: the drive's reply was shorter than the protocol allows.",
     "通信错误：驱动器的应答比协议规定的短。"},
    {kPartlyRead, "The parameters were read only in part.", "参数仅部分读取成功。"},
    {kEditPermitOff, "Parameter writing is disabled by a drive input (edit permit is off).",
     "驱动器输入禁止写入参数（编辑许可为关）。"},
    {kCorruptedReply, "Communication error: the drive's reply was corrupted.",
     "通信错误：驱动器的应答数据已损坏。"},
    {kDriveRefused, "The drive refused the request.", "驱动器拒绝了该请求。"},
    {kNoReply, "No connection: the drive does not answer.", "未连接：驱动器没有应答。"},
    {kReadOnly, "The parameter may not be written (read-only).", "该参数不可写入（只读）。"},
    {-103, "The script in the drive is locked against upload.", "驱动器中的脚本已锁定，禁止上传。"},
    {-200, "The script password was refused, or it is empty or longer than 8 characters.",
     "脚本密码被拒绝，或密码为空或超过 8 个字符。"},
    {-201, "The new password is longer than 8 characters, or the drive refused it.",
     "新密码超过 8 个字符，或被驱动器拒绝。"},
    {-202, "The password entry was cancelled.", "已取消密码输入。"},
    {-222, "The script is too large (65,535 bytes or more).", "脚本太大（65535 字节或以上）。"},
    {-1024, "The operation was aborted.", "操作已中止。"},
};

// Where a trace's wording differs from the general one.
constexpr CodeText kTraceTexts[] = {
    {1, "The drive reported an error during the capture.", "采集过程中驱动器报告了错误。"},
    {2, "The drive did not answer during the trace.", "跟踪过程中驱动器没有应答。"},
    {3, "The drive refused the trace command.", "驱动器拒绝了跟踪命令。"},
    {6, "The drive ended the capture; there are no data to read.", "驱动器已结束采集；没有可读取的数据。"},
    {-1, "The trace data could not be read: the reply was corrupted.", "无法读取跟踪数据：应答数据已损坏。"},
    {9, "The trace data could not be read: the reply was too short.", "无法读取跟踪数据：应答数据太短。"},
    {kPortLocked, "The communication port is in use by another trace.", "通信端口正被另一个跟踪使用。"},
    {kTraceLocked, "Another trace is running.", "另一个跟踪正在运行。"},
    // The trace library's own codes.
    {101,
     "The trace settings cannot be used: a buffer size, channel count, slot, station or area name is out of "
     "range.",
     "无法使用跟踪设置：缓冲区大小、通道数、槽位、站号或区域名称超出范围。"},
    {102, "There is not enough memory for the trace.", "内存不足，无法进行跟踪。"},
    {103, "The trace could not be started: its acquisition thread did not start.",
     "无法启动跟踪：采集线程未能启动。"},
    {104, "The trace settings file TRIG1.INI could not be read; the settings were read as far as possible.",
     "无法读取跟踪设置文件 TRIG1.INI；已尽可能读取其中的设置。"},
};

// Codes at or below this have no text of their own.
constexpr int kLowestTextCode = -9899;

// The table's length is deduced from the array, so entries can be added without changing a count
// anywhere. The scan compares every entry until one matches and relies on no sorting; the general
// table, for one, begins with 1, 0, 2. nullptr means that the table has no wording for the code,
// and the caller moves on to its next source.
template <std::size_t N> const CodeText* Find(const CodeText (&table)[N], int code) {
    for (const CodeText& entry : table)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

// The last resort for a code without a wording. The longest int takes 11 characters, so "Error
// code -2147483648." needs 23 and fits the buffer with room to spare. Each of the two formats must
// keep exactly one %d, because a single int is passed for both.
std::string GeneralText(int code, bool chinese) {
    char text[64];
    std::snprintf(text, sizeof text, chinese ? "错误代码 %d。" : "Error code %d.", code);
    return text;
}

short CopyText(const std::string& text, int max, char* buffer) {
    // This must come before the cast below: a negative `max` turned into size_t would become a
    // huge buffer size. On refusal the buffer is left untouched.
    if (!buffer || max < 1)
        return kInvalidRequest;
    // The result is the same whether or not the whole text fitted, so a caller cannot tell from
    // kOk that it was cut.
    CopyToBuffer(text, buffer, static_cast<std::size_t>(max));
    return kOk;
}

} // namespace

std::string ErrorText(int code, bool chinese) {
    // The limit itself is excluded: -9898 is still looked up, while -9899 goes straight to the
    // general text. There is no upper limit, so every positive code is looked up. A code within
    // the range but without an entry drops out of this block to the same general text.
    if (code > kLowestTextCode) {
        if (const CodeText* entry = Find(kTexts, code))
            return chinese ? entry->chinese : entry->english;
    }
    return GeneralText(code, chinese);
}

// The same number can mean different things in the two tables. Code 1 is "No drive was chosen to
// write to." in the general one, but here it says that the drive reported an error during the
// capture. The trace table must therefore be searched first, and the result of a trace operation
// should come through here rather than through ErrorText.
std::string TraceErrorText(int code, bool chinese) {
    if (const CodeText* entry = Find(kTraceTexts, code))
        return chinese ? entry->chinese : entry->english;
    return ErrorText(code, chinese);
}

} // namespace cindral

// The return value tells only whether the text could be copied, not whether the code was known: an
// unknown code still gives 0 and a general text. The language is asked for on each call, so
// nothing is cached between calls.
short getErrorText(int code, int max, char* buffer) {
    return cindral::CopyText(cindral::ErrorText(code, platform::isChineseLanguage()), max, buffer);
}

// Differs from getErrorText only in searching the trace wordings first; the buffer rules and
// return values are the same.
short getTraceErrorText(int code, int max, char* text) {
    return cindral::CopyText(cindral::TraceErrorText(code, platform::isChineseLanguage()), max, text);
}
