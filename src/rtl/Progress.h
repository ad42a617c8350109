#pragma once
// How a long step tells how far it is: the work done and the work in all; false asks the step to
// stop (a step that cannot stop safely halfway passes over the answer).

#include <functional>

using TProgress = std::function<bool(int done, int total)>;
