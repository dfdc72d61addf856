#pragma once
// Programmer errors: a contract broken by our own code, never by content or the player (those
// are load errors and toasts). Debug builds stop at once with the message and the place, so the
// fault shows where it happens; release builds log it as an error and go on with the fallback
// written after the check.
//
//   SW_ASSERT(getter && setter, "Tween::To needs a getter and a setter");
//   if (!getter || !setter) return {};
#include <string_view>

namespace sw {

void ProgrammerError(const char* file, int line, std::string_view message);

}  // namespace sw

// `message` is evaluated only when the check fails.
#define SW_ASSERT(cond, message) ((cond) ? (void)0 : ::sw::ProgrammerError(__FILE__, __LINE__, (message)))
