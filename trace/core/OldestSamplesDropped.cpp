/*
 * Supplies the full-buffer status text, handing langText an English and a Chinese wording.
 */
#include "OldestSamplesDropped.h"

#include "LanguagePack.h"

QString OldestSamplesDroppedText() {
    return platform::langText("Capturing: the buffer is full, the oldest samples are being dropped",
                              "正在采集：缓冲区已满，最早的采样数据正被丢弃");
}
