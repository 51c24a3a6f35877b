#include "msh/args.h"

#include <charconv>

#include "editor/shown_name.h"

namespace kervo::msh {

namespace {

const Option* find(const std::vector<Option>& options, const std::string& spelling) {
  for (const Option& o : options) {
    if (o.name == spelling || (!o.alias.empty() && o.alias == spelling)) return &o;
  }
  return nullptr;
}

std::optional<int> parse_int(std::string_view text, int lowest, int highest) {
  int v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != end || v < lowest || v > highest) {
    return std::nullopt;
  }
  return v;
}

}  // namespace

std::optional<Args> parse_args(const std::vector<std::string>& args,
                               const std::vector<Option>& options, std::string* error) {
  Args out;
  bool only_operands = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (only_operands || a == "-" || a.empty() || a[0] != '-') {
      out.operands.push_back(a);
      continue;
    }
    if (a == "--") {
      only_operands = true;
      continue;
    }
    if (a == "--help" || a == "-h") {
      out.help = true;
      continue;
    }
    // "--name=value" and "-oVALUE" carry their value; otherwise it is the next argument.
    std::string spelling = a, value;
    bool joined = false;
    if (a.rfind("--", 0) == 0 && a.find('=') != std::string::npos) {
      spelling = a.substr(0, a.find('='));
      value = a.substr(a.find('=') + 1);
      joined = true;
    } else if (a.rfind("--", 0) != 0 && a.size() > 2) {
      spelling = a.substr(0, 2);
      value = a.substr(2);
      joined = true;
    }
    const Option* o = find(options, spelling);
    if (o == nullptr) {
      *error = "unknown option " + editor::shown_quoted(spelling);
      return std::nullopt;
    }
    if (o->flag && joined) {
      *error = "option '" + o->name + "' takes no value";
      return std::nullopt;
    }
    if (!joined && !o->flag) {
      if (i + 1 == args.size()) {
        *error = "option '" + spelling + "' needs a value";
        return std::nullopt;
      }
      value = args[++i];
    }
    if (o->repeatable) out.repeated[o->name].push_back(value);
    if (!out.values.emplace(o->name, value).second && !o->repeatable) {
      *error = "option '" + o->name + "' is given twice";
      return std::nullopt;
    }
  }
  return out;
}

std::optional<HotSpot> parse_hotspot(const std::string& text) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const auto x = parse_int(std::string_view(text).substr(0, comma), 0, 15);
  const auto y = parse_int(std::string_view(text).substr(comma + 1), 0, 15);
  if (!x || !y) return std::nullopt;
  return HotSpot{*x, *y};
}

std::optional<int> parse_scale(const std::string& text) {
  return parse_int(text, 2, 32);
}

std::optional<int> parse_percent(const std::string& text) {
  std::string_view t = text;
  if (!t.empty() && t.back() == '%') t.remove_suffix(1);
  return parse_int(t, 1, 100);
}

std::optional<uint32_t> parse_colour(const std::string& text) {
  std::string_view t = text;
  if (!t.empty() && t[0] == '#') t.remove_prefix(1);
  if (t.size() != 6) return std::nullopt;
  uint32_t v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v, 16);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

}  // namespace kervo::msh
