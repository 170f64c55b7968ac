/*
 * Each beep raises an atomic counter before Qt sounds it; relaxed order suffices because the count
 * guards no other data.
 */
#include "Beep.h"

#include <QApplication>

#include <atomic>

namespace platform {

namespace {
std::atomic<std::uint64_t> g_beeps{0};
} // namespace

void beep() {
    g_beeps.fetch_add(1, std::memory_order_relaxed);
    QApplication::beep();
}

std::uint64_t beepCount() {
    return g_beeps.load(std::memory_order_relaxed);
}

} // namespace platform
