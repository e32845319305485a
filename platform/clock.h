// The wall clock as the programs show it: the date as mm-dd-yyyy and the time
// as hh:mm:ss, both in local time.
//
// ZEB_CLOCK="mm-dd-yyyy hh:mm:ss" in the environment fixes both readings, so
// that files stamped with them (the model export) can be compared byte for byte.
#pragma once

#include <ctime>
#include <string>

namespace zeb {

std::string formatDate(std::time_t t);   // "07-04-2024"
std::string formatTime(std::time_t t);   // "09:05:03"
std::string currentDate();
std::string currentTime();
// Seconds since local midnight of the real clock.
double secondsSinceMidnight();

}  // namespace zeb
