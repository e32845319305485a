/*
 * Formats local times and reads the clock. currentDate and currentTime first try the fixed
 * reading, each taking its half, and otherwise format the system time; secondsSinceMidnight does
 * not consult the fixed reading.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zeb {

namespace {

std::tm localTime(std::time_t t) {
    std::tm parts{};
    // localtime_r fills the caller's record, where localtime would use one shared by all calls.
    localtime_r(&t, &parts);
    return parts;
}

// The fixed clock reading of ZEB_CLOCK, split at the blank; empty when unset.
bool fixedClock(std::string& date, std::string& time) {
    const char* fixed = std::getenv("ZEB_CLOCK");
    if (!fixed || !*fixed) return false;
    const char* blank = std::strchr(fixed, ' ');
    // A value without a blank counts as unset, so the callers fall back to the system time.
    if (!blank) return false;
    date.assign(fixed, blank);
    time.assign(blank + 1);
    return true;
}

}  // namespace

std::string formatDate(std::time_t t) {
    std::tm p = localTime(t);
    char text[48];
    // tm counts months from 0 and years from 1900: 6 and 124 print as 07 and 2024.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", p.tm_mon + 1, p.tm_mday, p.tm_year + 1900);
    return text;
}

std::string formatTime(std::time_t t) {
    std::tm p = localTime(t);
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", p.tm_hour, p.tm_min, p.tm_sec);
    return text;
}

std::string currentDate() {
    std::string date, time;
    if (fixedClock(date, time)) return date;
    return formatDate(std::time(nullptr));
}

std::string currentTime() {
    std::string date, time;
    if (fixedClock(date, time)) return time;
    return formatTime(std::time(nullptr));
}

double secondsSinceMidnight() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm p = localTime(t);
    // tm holds whole seconds only, so the part below a second is taken from the time since the
    // epoch.
    double fraction = duration<double>(now.time_since_epoch()).count();
    fraction -= std::floor(fraction);
    return p.tm_hour * 3600.0 + p.tm_min * 60.0 + p.tm_sec + fraction;
}

}  // namespace zeb
