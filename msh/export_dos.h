#pragma once

#include <optional>
#include <string>

#include "msh/args.h"
#include "msh/console.h"
#include "msh/dos_source.h"

namespace kervo::msh {

// What "kervo-msh export FILE.msh... --format LANGUAGE" writes: a table for each file in the
// order given, named by --name (pontr when not given) for one file and after each file for
// several, with the hot spots that --hotspot X,Y or --hotspot NAME=X,Y give. Nothing, after
// a complaint, when the arguments are wrong (*status 2) or a file is bad (*status 1).
std::optional<std::string> dos_export(const Args& args, DosLanguage language, Console& io,
                                      int* status);

}  // namespace kervo::msh
