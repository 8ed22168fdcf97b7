#pragma once

namespace orvant {

// A failed toolkit assertion would open a dialog that waits for an answer. With
// ORVANT_ABORT_ON_ASSERT set (tests, CI) it aborts the program instead; otherwise it is logged.
void installAssertHandler();

}  // namespace orvant
