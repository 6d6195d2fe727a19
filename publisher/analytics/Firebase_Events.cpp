/*
 * Discards the revenue values it is given and offers a number conversion that goes through text,
 * logging the text before and after parsing.
 */
#include "publisher/analytics/Firebase_Events.h"

#include <cstdio>
#include <cstdlib>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"

void Firebase_Events::Send_FB_RevenData(const std::string&, const std::string&, const std::string&,
                                        const std::string&, double, const std::string&) {}

double Firebase_Events::GetValueInDecimalFormat(double value) {
    char buf[64];
    // Seventeen significant digits are enough to tell any two doubles apart, and the buffer has
    // room for sign, point and exponent.
    std::snprintf(buf, sizeof buf, "%.17g", value);
    std::string text = buf;
    for (char& c : text)
        if (c == ',') c = '.';
    double number = std::strtod(text.c_str(), nullptr);
    bh::Log::debug("SplitedData_B_" + text);
    std::snprintf(buf, sizeof buf, "%.17g", number);
    bh::Log::debug(std::string("SplitedData_C_") + buf);
    return number;
}

BH_REGISTER_COMPONENT(Firebase_Events) {}
