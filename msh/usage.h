#pragma once

#include <string>

namespace kervo::msh {

// What "kervo-msh --help" prints, and "kervo-msh COMMAND --help" for each command.
extern const char* const kToolUsage;
extern const char* const kCheckUsage;
extern const char* const kPreviewUsage;
extern const char* const kTryUsage;
extern const char* const kExportUsage;
extern const char* const kImportUsage;
extern const char* const kComUsage;

// The line that ends a usage complaint: where to look for the right way.
std::string see_help(const std::string& command);

}  // namespace kervo::msh
