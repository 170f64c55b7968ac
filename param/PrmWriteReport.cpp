/*
 * Turns the result code of a write and the write status of each entry into one message text.
 * WriteReport picks the text by result code and, after a complete or a cancelled write, appends
 * the lines that FailureLines gathers through FailureLine. The set is only read, and an empty
 * string tells the caller to show nothing.
 */
#include "PrmWriteReport.h"

#include "ErrorTexts.h"
#include "LanguagePack.h"
#include "ResultCodes.h"

namespace prmwrite {

namespace {

QString FailureLine(const SPrdPara_Entry& entry) {
    const QString format =
        entry.writeStatus == cindral::kReadOnly
            ? platform::langText("Parameter P%d.%02d has no write permission!\n",
                                 "参数 P%d.%02d 没有写入权限！\n")
            : platform::langText("Parameter P%d.%02d write error!\n", "参数 P%d.%02d 写入错误！\n");
    // The translated text is itself the format, so both languages must keep two integer
    // placeholders in the order group, number. Group 3 with number 7 gives P3.07.
    return QString::asprintf(format.toUtf8().constData(), static_cast<int>(entry.group),
                             static_cast<int>(entry.number));
}

} // namespace

QString FailureLines(const SPrdPara_Data& set) {
    QString lines;
    int listed = 0;
    const int count = cindral::EntriesInUse(&set);
    // Entries are numbered from 1, so the last one is count itself.
    for (int i = 1; i <= count; ++i) {
        const SPrdPara_Entry& entry = *cindral::EntryOf(&set, i);
        if (entry.writeStatus == 0)
            continue;
        lines += FailureLine(entry);
        if (++listed == kMaxListedFailures) {
            lines += QStringLiteral("...\n");
            break;
        }
    }
    return lines;
}

QString WriteReport(int result, const SPrdPara_Data& set, bool transferRan) {
    if (!transferRan)
        return {};
    if (result == cindral::kOk) {
        // kOk speaks for the transfer as a whole; single entries may still carry a nonzero status,
        // and then the success heading is followed by their list.
        const QString lines = FailureLines(set);
        if (lines.isEmpty())
            return {};
        return platform::langText("Parameter write done!\n\n", "参数写入完成！\n\n") +
               platform::langText("The following parameters write failed:\n", "以下参数写入失败：\n") + lines;
    }
    if (result == cindral::kCancelled) {
        const QString head =
            platform::langText("Parameter writing has been canceled! A total of %d parameters are written\n",
                               "参数写入已取消！共写入%d个参数！\n");
        // The count is read from the set's record, so the report has to be made after the set has
        // adopted the job.
        QString text = QString::asprintf(head.toUtf8().constData(), static_cast<int>(set.writtenCount));
        const QString lines = FailureLines(set);
        if (!lines.isEmpty())
            text +=
                platform::langText("\nThe following parameters write failed:\n", "\n以下参数写入失败：\n") +
                lines;
        return text;
    }
    if (result == cindral::kNothingToWrite) {
        // Not a failure of the drive: the set offers this mode nothing to send.
        char text[600] = {};
        getErrorText(result, sizeof text, text);
        return QString::fromUtf8(text);
    }
    if (result == cindral::kWriteProtected || result == cindral::kEditPermitOff)
        return platform::langText(
            "Parameter writing is disabled, please check the parameters P2.74 or EI function allocation!\n",
            "参数写入禁止，请检查参数P2.74或者EI功能是否分配了“编辑许可指令(55)”!\n");
    return platform::langText("Parameter write error!\n", "参数写入错误！ \n");
}

} // namespace prmwrite
