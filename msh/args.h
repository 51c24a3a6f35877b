#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/pointer_shape.h"

namespace kervo::msh {

// An option that takes a value, by its long name and an optional other spelling; a flag takes
// none and is held with an empty value. Only a repeatable one may be given more than once.
struct Option {
  std::string name;
  std::string alias;
  bool flag = false;
  bool repeatable = false;
};

struct Args {
  std::vector<std::string> operands;
  std::map<std::string, std::string> values;  // by the option's long name; the first value
  std::map<std::string, std::vector<std::string>> repeated;  // every value, in order
  bool help = false;

  bool has(const std::string& name) const { return values.count(name) != 0; }
  std::vector<std::string> all(const std::string& name) const {
    const auto it = repeated.find(name);
    return it == repeated.end() ? std::vector<std::string>{} : it->second;
  }
};

// A command's arguments: "--name value", "--name=value", "-o value", "-oVALUE", flags, "--help"
// or "-h", operands, and "--" before operands that begin with '-'. On a mistake, nothing, with
// the reason in *error.
std::optional<Args> parse_args(const std::vector<std::string>& args,
                               const std::vector<Option>& options, std::string* error);

// Option values; nothing when the text is not one.
std::optional<HotSpot> parse_hotspot(const std::string& text);  // "X,Y", each 0..15
std::optional<int> parse_scale(const std::string& text);        // 2..32
std::optional<uint32_t> parse_colour(const std::string& text);  // "RRGGBB" or "#RRGGBB"
std::optional<int> parse_percent(const std::string& text);      // 1..100, "%" after it or not

}  // namespace kervo::msh
