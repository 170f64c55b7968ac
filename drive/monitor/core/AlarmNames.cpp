/*
 * Finds the two names of an alarm code: a short one from tables built at compile time and a longer
 * one from the library. The tables merge the entries shared by every family with those of one
 * family, so a lookup is a plain index by family and code. LookupAlarmNames turns the model code
 * into a family, which both sources then use.
 */
#include "AlarmNames.h"

#include "AlarmTexts.h"
#include "DriveFamily.h"
#include "LanguagePack.h"

#include <array>
#include <cstdint>

namespace {

// Sizes kTables. Raising it without adding a table there would still compile, but the new row
// would hold null name pointers instead of "Undefined".
constexpr int kFamilies = 3;

struct NameEntry {
    const char* english;
    const char* chinese;
};

// Fills every code without an entry, such as 45, and also answers a family or code out of range.
constexpr NameEntry kUndefined{"Undefined", "未定义"};

struct CodeName {
    int code;
    NameEntry name;
};

// The entries every family shares (spellings as the drives' manuals have them).
constexpr CodeName kCommonNames[] = {
    {0, {"No Alarm", "无报警"}},
    {1, {"Over current1", "过流1"}},
    {2, {"Over current2", "过流2"}},
    {3, {"Over speed", "超速"}},
    {4, {"Control board undervoltage", "控制回路电压不足"}},
    {5, {"Over voltage", "过压"}},
    {6, {"Encoder trouble1", "编码器异常1"}},
    {7, {"Encoder trouble2", "编码器异常2"}},
    {8, {"Circuit trouble", "控制电源异常"}},
    {9, {"Memery error", "存储器错误"}},
    {10, {"Undefined", "输入缺相"}},
    {11, {"Abnormal motor combination", "电机组合异常"}},
    {12, {"Start resistor overheat", "启动电阻过热"}},
    {13, {"Encoder comm error", "编码器通信异常"}},
    {14, {"EI error", "EI重复"}},
    {15, {"Overload1", "过载1"}},
    {16, {"Overload2", "过载2"}},
    {17, {"Reset exception", "复位异常"}},
    {18, {"Over current3", "过流3"}},
    {19, {"Encoder error", "编码器选择异常"}},
    {33, {"Main power undervoltage", "主回路电压不足"}},
    {36, {"Regenerative Transistor error", "回生晶体管异常"}},
    {37, {"Divation overflow", "偏差超出"}},
    {38, {"Servo overheat", "驱动器过热"}},
    {39, {"Encoder overheat", "编码器过热"}},
    {40, {"ABS Data Lost1", "ABS数据丢失1"}},
    {41, {"ABS Data Lost2", "ABS数据丢失2"}},
    {42, {"ABS Data Lost3", "ABS数据丢失3"}},
    {43, {"Multi-turn overflow", "多圈溢出"}},
    {44, {"Initialization error", "初始化错误"}},
    {46, {"Origin reset error", "原点复归错误"}},
    {47, {"Speed deviation overflow", "失速"}},
};

constexpr CodeName kStandardNames[] = {
    {30, {"Undefined", "全闭环偏差超出"}},
    {31, {"Undefined", "端子报警"}},
};

// Codes from 48 up mean different things per family: 48 is "Ecat hardware error" here, "CAN bus
// off" in the CANopen table and undefined for a standard drive. Such codes must stay out of the
// common list.
constexpr CodeName kEthercatNames[] = {
    {31, {"Undefined", "端子报警"}},
    {48, {"Ecat hardware error", "ECAT硬件异常"}},
    {49, {"Eeprom error", "EEPROM错误"}},
    {50, {"Ecat lost link", "ECAT断线"}},
    {51, {"Pdo watch dog timeout", "PDO看门狗超时"}},
    {52, {"Cycle sync error", "周期同步错误"}},
    {53, {"Cycle sync data error", "周期同步数据错误"}},
    {54, {"Phase lock error", "同步锁相失败"}},
    {55, {"Phase lock loss", "同步锁相丢失"}},
    {56, {"Control mode error", "控制模式设定异常"}},
    {57, {"Esm change error", "动作中ESM跳转异常"}},
    {58, {"Action abnormal", "动作异常保护"}},
    {59, {"Esc access error", "ESC访问错误"}},
};

constexpr CodeName kCanopenNames[] = {
    {48, {"CAN bus off", "CAN总线关闭"}},
    {49, {"CAN error passive", "CAN总线错误被动"}},
    {50, {"Object Initialization error", "对象字典初始化异常"}},
    {51, {"NMT change error", "NMT跳转错误"}},
    {52, {"Pdo mapping error", "PDO映射错误"}},
    {53, {"Pdo length error", "PDO接收长度错误"}},
    {54, {"Synchronous error", "同步错误"}},
    {55, {"Synchronous data error", "同步数据错误"}},
    {56, {"Heartbeat receive timeout", "心跳接收超时"}},
};

using NameTable = std::array<NameEntry, kAlarmNameCodes>;

template <std::size_t N> constexpr NameTable MakeTable(const CodeName (&own)[N]) {
    NameTable table{};
    // The fill comes first so that gaps are never null.
    table.fill(kUndefined);
    for (const CodeName& entry : kCommonNames)
        table[static_cast<std::size_t>(entry.code)] = entry.name;
    // Written after the common entries, so a family's own entry would win if both lists held the
    // same code. An entry with a code of 64 or more stops the build, because the tables are
    // evaluated at compile time.
    for (const CodeName& entry : own)
        table[static_cast<std::size_t>(entry.code)] = entry.name;
    return table;
}

// The row order is the family number: 0 standard, 1 EtherCAT, 2 CANopen.
constexpr std::array<NameTable, kFamilies> kTables = {
    MakeTable(kStandardNames),
    MakeTable(kEthercatNames),
    MakeTable(kCanopenNames),
};

constexpr const char* kNoLibraryText = "--";

} // namespace

QString BuiltInAlarmName(int family, int code, bool chinese) {
    NameEntry entry = kUndefined;
    if (family >= 0 && family < kFamilies && code >= 0 && code < kAlarmNameCodes)
        entry = kTables[static_cast<std::size_t>(family)][static_cast<std::size_t>(code)];
    return QString::fromUtf8(chinese ? entry.chinese : entry.english);
}

AlarmNames LookupAlarmNames(int modelCode, int code) {
    const int family = DriveFamilyOfModel(modelCode);
    AlarmNames names;
    names.builtIn = BuiltInAlarmName(family, code, platform::isChineseLanguage());
    // Codes out of range return before the library is asked; the built-in name has already fallen
    // back to "Undefined" by then.
    if (code < 0 || code >= kAlarmNameCodes) {
        names.library = QString::fromLatin1(kNoLibraryText);
        return names;
    }
    // Zeroed so that the text is empty if the call writes nothing, as its result is ignored.
    char text[cindral::kAlarmNameBytes] = {};
    (void)getAlarmName(family, code, text);
    names.library = QString::fromUtf8(text);
    return names;
}
