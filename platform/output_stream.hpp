// Streams for printed output: a file opened for appending, or a printer device. Both are plain
// FILE streams to their writers; underneath, a failed write asks the I/O error handler (Retry,
// Fail, Quit), as DOS asked its critical-error handler.
#pragma once

#include <cstdio>
#include <string>

namespace tevor::platform {

enum class OutputKind { kFile, kPrinterDevice };

// Opens path: a file in append mode (created when missing), a device for writing without
// truncation. Null (errno set) when it cannot be opened.
std::FILE* openOutputStream(const std::string& path, OutputKind kind);

}  // namespace tevor::platform
