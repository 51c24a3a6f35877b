#include "msh/command.h"

#include "editor/shown_name.h"
#include "msh/usage.h"

namespace kervo::msh {

namespace {
constexpr uint32_t kMagenta = 0xFF00FF;  // the editor shows reversal cells in magenta too
}

std::optional<Args> command_args(const std::string& command, const std::vector<std::string>& args,
                                 const std::vector<Option>& options, const char* usage, Console& io,
                                 int* status) {
  std::string error;
  std::optional<Args> a = parse_args(args, options, &error);
  if (!a) {
    *status = usage_error(io, command, error);
    return std::nullopt;
  }
  if (a->help) {
    io.out << usage;
    *status = kOk;
    return std::nullopt;
  }
  return a;
}

int usage_error(Console& io, const std::string& command, const std::string& message) {
  return complain(io, kBadUsage, command + ": " + message + see_help(command));
}

std::optional<std::string> single_operand(const std::string& command, const Args& args,
                                          const std::string& what, Console& io, int* status) {
  if (args.operands.size() == 1) return args.operands[0];
  *status = usage_error(io, command,
                        args.operands.empty()
                            ? "no " + what + " given"
                            : "one " + what + " only, not " + std::to_string(args.operands.size()));
  return std::nullopt;
}

std::optional<HotSpot> hotspot_option(const std::string& command, const Args& args, Console& io) {
  if (!args.has("--hotspot")) return HotSpot{};
  const std::string& text = args.values.at("--hotspot");
  if (auto h = parse_hotspot(text)) return h;
  usage_error(io, command,
              "--hotspot wants X,Y, each from 0 to 15, not " + editor::shown_quoted(text));
  return std::nullopt;
}

std::optional<ScreenPalette> palette_option(const std::string& command, const Args& args,
                                            Console& io) {
  if (!args.has("--palette")) return ScreenPalette::Vga;
  const std::string& text = args.values.at("--palette");
  if (auto p = screen_palette(text)) return p;
  usage_error(io, command, "--palette wants vga or editor, not " + editor::shown_quoted(text));
  return std::nullopt;
}

std::optional<uint32_t> invert_colour_option(const std::string& command, const Args& args,
                                             Console& io) {
  if (!args.has("--invert-colour")) return kMagenta;
  const std::string& text = args.values.at("--invert-colour");
  const std::optional<uint32_t> c = parse_colour(text);
  if (!c) {
    usage_error(io, command,
                "--invert-colour wants RRGGBB in hexadecimal, not " + editor::shown_quoted(text));
    return std::nullopt;
  }
  if (*c == 0x000000 || *c == 0xFFFFFF) {
    usage_error(io, command, "--invert-colour must differ from black and white");
    return std::nullopt;
  }
  return c;
}

}  // namespace kervo::msh
