#pragma once

#include <optional>
#include <string>
#include <vector>

#include "msh/args.h"
#include "msh/console.h"
#include "msh/screen_palette.h"

namespace kervo::msh {

// A command's arguments, or nothing when it has printed its usage for --help (*status 0) or
// complained about them (*status 2).
std::optional<Args> command_args(const std::string& command, const std::vector<std::string>& args,
                                 const std::vector<Option>& options, const char* usage, Console& io,
                                 int* status);

// "kervo-msh: COMMAND: message (see 'kervo-msh COMMAND --help')"; status 2.
int usage_error(Console& io, const std::string& command, const std::string& message);

// The one operand a command takes, or a complaint (*status 2).
std::optional<std::string> single_operand(const std::string& command, const Args& args,
                                          const std::string& what, Console& io, int* status);

// --hotspot, 0,0 when not given; nothing after a complaint.
std::optional<HotSpot> hotspot_option(const std::string& command, const Args& args, Console& io);

// --palette, the VGA's when not given; nothing after a complaint.
std::optional<ScreenPalette> palette_option(const std::string& command, const Args& args,
                                            Console& io);

// --invert-colour as 0xRRGGBB, magenta when not given; nothing after a complaint.
std::optional<uint32_t> invert_colour_option(const std::string& command, const Args& args,
                                             Console& io);

}  // namespace kervo::msh
