#pragma once

#include "support/log_capture.h"
#include "support/temp_files.h"

namespace orvant::test::mendral {

using orvant::test::LogCapture;
using orvant::test::TempDir;

}  // namespace orvant::test::mendral
