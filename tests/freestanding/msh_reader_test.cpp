// The .msh reader built on KERVO.COM's minimal standard headers (read_msh.cpp, a program apart,
// since the two builds of the reader cannot share one) against the normal build's, on every
// input of the reader's tests, with LF and with CR LF line ends, and on the fuzz corpus: the same
// shape, or the same error at the same place.

#include "editor/msh_reader.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "tests/msh_reader_inputs.h"
#include "tests/support.h"

namespace kervo::editor {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> all_inputs() {
  std::vector<std::string> all;
  for (const auto& c : test::arrow_cases()) all.push_back(c.text);
  for (const auto& c : test::fault_cases()) all.push_back(c.text);
  for (size_t i = 0, lf = all.size(); i < lf; ++i) all.push_back(test::with_crlf(all[i]));
  const fs::path source = KERVO_SOURCE_DIR;
  test::Inputs generated(test::read_file(source / "docs/arrow.msh"));
  for (int i = 0; i < test::Inputs::kCount; ++i) all.push_back(generated.next(i));
  std::vector<fs::path> corpus;
  for (const auto& f : fs::directory_iterator(source / "fuzz/corpus/msh_reader")) {
    corpus.push_back(f.path());
  }
  std::sort(corpus.begin(), corpus.end());
  for (const auto& f : corpus) all.push_back(test::read_file(f));
  return all;
}

// The line that the program apart writes for a result.
std::string result_line(const MshRead& r) {
  std::ostringstream line;
  if (!r.ok) {
    line << "error " << r.at.line << ':' << r.at.column << ' ' << r.message.c_str();
    return line.str();
  }
  line << "shape" << std::hex << std::setfill('0');
  for (const uint16_t w : r.shape.words()) line << ' ' << std::setw(4) << w;
  return line.str();
}

// The program apart's lines for the inputs; none when it failed.
std::vector<std::string> read_apart(const std::vector<std::string>& inputs) {
  const fs::path dir =
      fs::path(testing::TempDir()) / ("kervo_dos_headers_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string in = dir / "inputs";
  const std::string out = dir / "results";
  {
    std::ofstream f(in, std::ios::binary);
    for (const auto& bytes : inputs) f << bytes.size() << '\n' << bytes;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(KERVO_FREESTANDING_READER, KERVO_FREESTANDING_READER, in.c_str(), out.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::vector<std::string> lines;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    std::ifstream f(out, std::ios::binary);
    for (std::string line; std::getline(f, line);) lines.push_back(line);
  } else {
    ADD_FAILURE() << KERVO_FREESTANDING_READER << " failed: wait status " << status;
  }
  fs::remove_all(dir);
  return lines;
}

TEST(MshReaderOnDosHeaders, ReadsEveryInputAsTheNormalBuild) {
  const std::vector<std::string> inputs = all_inputs();
  const std::vector<std::string> apart = read_apart(inputs);
  ASSERT_EQ(apart.size(), inputs.size());
  int differences = 0;
  for (size_t i = 0; i < inputs.size() && differences < 5; ++i) {
    const std::string normal = result_line(read_msh_buffer(inputs[i].data(), inputs[i].size()));
    if (apart[i] == normal) continue;
    ++differences;
    ADD_FAILURE() << "input " << i << ": " << testing::PrintToString(inputs[i])
                  << "\n  normal build:       " << normal << "\n  on the DOS headers: " << apart[i];
  }
}

}  // namespace
}  // namespace kervo::editor
