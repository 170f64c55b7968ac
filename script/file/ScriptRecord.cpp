#include "ScriptRecord.h"

#include "Cp936Codec.h"

QByteArray DefaultScriptText(bool chinese) {
    if (!chinese)
        return QByteArrayLiteral("--Variable definitions \r\n\r\n\r\n\r\n"
                                 "--Initialization processing\r\n\r\n\r\n\r\n"
                                 "--MainLoop\r\nwhile(1)\r\ndo\r\n    \r\n    \r\n    \r\nend\r\n");
    const QString text = QStringLiteral("--变量定义\r\n\r\n\r\n\r\n"
                                        "--初始化处理\r\n\r\n\r\n\r\n"
                                        "--主循环处理\r\nwhile(1)\r\ndo\r\n    \r\n    \r\n    \r\nend\r\n");
    QByteArray bytes;
    platform::EncodeCp936(text, bytes); // every character of it has a GBK code
    return bytes;
}

SScriptRecord NewScriptRecord(bool chinese) {
    SScriptRecord record;
    record.text = DefaultScriptText(chinese);
    return record;
}
