#include "msh/export_dos.h"

#include <cctype>
#include <vector>

#include "editor/shown_name.h"
#include "msh/command.h"
#include "msh/load.h"
#include "msh/table_name.h"

namespace kervo::msh {

namespace {

constexpr const char* kDefaultName = "pontr";

bool same_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The tables' names, without their shapes yet; nothing after a complaint.
std::optional<std::vector<DosTable>> named_tables(const Args& args, bool basic, Console& io) {
  std::vector<DosTable> tables;
  if (args.operands.size() == 1) {
    const std::string name = args.has("--name") ? args.values.at("--name") : kDefaultName;
    const std::string fault = table_name_fault(name, basic);
    if (!fault.empty()) {
      usage_error(io, "export", "--name " + editor::shown_quoted(name) + ": " + fault);
      return std::nullopt;
    }
    tables.push_back({{}, name, std::nullopt, args.operands[0]});
    return tables;
  }
  if (args.has("--name")) {
    usage_error(io, "export",
                "--name names the table of one file; with several, each table is named after "
                "its file");
    return std::nullopt;
  }
  for (const std::string& file : args.operands) {
    const std::string name = table_name_of_file(file, basic);
    const std::string fault = table_name_fault(name, basic);
    if (!fault.empty()) {
      usage_error(
          io, "export",
          editor::shown_name(file) + ": its name makes no table name ('" + name + "'): " + fault);
      return std::nullopt;
    }
    tables.push_back({{}, name, std::nullopt, file});
  }
  return tables;
}

// Each --hotspot given to its table; false after a complaint.
bool place_hot_spots(const Args& args, std::vector<DosTable>* tables, Console& io) {
  for (const std::string& text : args.all("--hotspot")) {
    const size_t equals = text.find('=');
    DosTable* table = nullptr;
    if (equals == std::string::npos) {
      if (tables->size() != 1) {
        usage_error(io, "export",
                    "--hotspot " + editor::shown_quoted(text) +
                        ": with several files, give NAME=X,Y, the name of a table first");
        return false;
      }
      table = &tables->front();
    } else {
      const std::string name = text.substr(0, equals);
      for (DosTable& t : *tables) {
        if (t.name == name) table = &t;
      }
      if (table == nullptr) {
        std::string names;
        for (const DosTable& t : *tables) names += (names.empty() ? "" : ", ") + t.name;
        usage_error(io, "export",
                    "--hotspot " + editor::shown_quoted(text) + ": no table is named " +
                        editor::shown_quoted(name) + " (the tables: " + names + ")");
        return false;
      }
    }
    const std::optional<HotSpot> hot = parse_hotspot(text.substr(equals + 1));
    if (!hot) {
      usage_error(
          io, "export",
          "--hotspot wants X,Y, each from 0 to 15, or NAME=X,Y, not " + editor::shown_quoted(text));
      return false;
    }
    if (table->hot) {
      usage_error(io, "export", "--hotspot gives the hot spot of '" + table->name + "' twice");
      return false;
    }
    table->hot = hot;
  }
  return true;
}

// No two of the names the output defines, the tables' and their constants', may be one name
// to a language that ignores case; false after a complaint naming both files.
bool no_clash(const std::vector<DosTable>& tables, DosLanguage language, Console& io) {
  struct Defined {
    std::string name, what;
    const DosTable* table;
  };
  std::vector<Defined> defined;
  for (const DosTable& t : tables) {
    defined.push_back({t.name, "table name", &t});
    if (!t.hot) continue;
    defined.push_back({hot_x_name(t.name, language), "hot spot constant", &t});
    defined.push_back({hot_y_name(t.name, language), "hot spot constant", &t});
  }
  for (size_t i = 0; i < defined.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      const Defined &a = defined[j], &b = defined[i];
      if (!same_ignoring_case(a.name, b.name)) continue;
      const std::string x = editor::shown_name(a.table->source);
      const std::string y = editor::shown_name(b.table->source);
      usage_error(io, "export",
                  a.name == b.name && a.what == b.what
                      ? x + " and " + y + " both give the " + a.what + " '" + a.name + "'"
                      : x + " gives the " + a.what + " '" + a.name + "' and " + y + " the " +
                            b.what + " '" + b.name + "'" +
                            (a.name == b.name ? "" : ", one name where case does not count"));
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> dos_export(const Args& args, DosLanguage language, Console& io,
                                      int* status) {
  *status = kBadUsage;
  if (args.operands.empty()) {
    usage_error(io, "export", "no pointer file given");
    return std::nullopt;
  }
  const bool basic = language == DosLanguage::Basic;
  auto tables = named_tables(args, basic, io);
  if (!tables || !place_hot_spots(args, &*tables, io) || !no_clash(*tables, language, io)) {
    return std::nullopt;
  }
  for (DosTable& t : *tables) {
    const auto shape = load_shape(t.source, io);
    if (!shape) {
      *status = kBadFile;
      return std::nullopt;
    }
    t.shape = *shape;
  }
  *status = kOk;
  return dos_source(*tables, language);
}

}  // namespace kervo::msh
