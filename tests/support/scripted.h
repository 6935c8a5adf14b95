#pragma once

// The clock and the input source that tests have in place of the desktop's. Time stands still unless the program sleeps
// or begins a pass of its main loop, and input is whatever a test has queued.

#include "platform/window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace scripted {

// Moves the clock on, running the periodic timer as it falls due.
void advance(std::uint32_t milliseconds);

// How long each pass of the main loop takes: 16 ms unless set.
void setPassTime(std::uint32_t milliseconds);

// Called whenever the program begins a pass or sleeps, before that time has gone by.
void onWaiting(std::function<void()> function);

void queueInput(const platform::Message& message);

struct ShownBox {
    std::string caption;
    std::string text;
};

// Every box is also printed to standard error.
const std::vector<ShownBox>& shownBoxes();
void forgetShownBoxes();

// The label of the button that answers the next box. Boxes with no answer queued get OK or No.
void queueAnswer(std::string label);

// Back to how a test finds things.
void reset();

} // namespace scripted
