// Fuzz target of the data-file reader: any bytes, read as a data file from memory and from a
// file, must give the same records and never crash, hang or run out of memory.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "datafile/case_io.h"
#include "datafile/record_stream.h"

namespace {

// Reads the header and every case, twice (a second pass starts by reading the header again);
// returns the number of cases of the last pass, or -1 when the header is refused.
int read_all_cases(korvel::RecordReader& reader) {
  int cases = -1;
  for (int pass = 0; pass < 2; ++pass) {
    korvel::DataFileHeader header;
    if (korvel::read_file_header(reader, header) != korvel::HeaderStatus::Ok) return -1;
    if (header.variable_count > korvel::MAX_VARIABLES) std::abort();
    korvel::CaseValues values;
    cases = 0;
    while (korvel::read_case(reader, header, values)) ++cases;
    if (korvel::read_case(reader, header, values)) std::abort();  // a failure must stick
  }
  return cases;
}

// The bytes in an anonymous in-memory file, opened by path so RecordReader::open is used.
bool open_as_file(korvel::RecordReader& reader, const std::uint8_t* data, std::size_t size,
                  int& fd) {
  fd = ::memfd_create("data_file_fuzz", 0);
  if (fd < 0) return false;
  if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) return false;
  return reader.open("/proc/self/fd/" + std::to_string(fd));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvel::RecordReader from_memory;
  korvel::RecordReader from_file;
  int fd = -1;
  bool memory_opened = from_memory.open_memory({data, size});
  bool file_opened = open_as_file(from_file, data, size, fd);
  if (fd >= 0 && memory_opened != file_opened) std::abort();
  if (memory_opened) {
    int cases = read_all_cases(from_memory);
    if (file_opened && read_all_cases(from_file) != cases) std::abort();
    // The raw records, through the unbounded overload.
    from_memory.rewind();
    std::vector<std::uint8_t> record;
    while (from_memory.read_record(record) == korvel::RecordStatus::Ok) {
    }
  }
  from_file.close();
  if (fd >= 0) ::close(fd);
  return 0;
}
