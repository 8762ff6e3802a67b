// forecast-access-worker SOURCE TEMPORARY: reads one Access file into a new
// SQLite file. The Access import starts it afresh for each file, so that the
// reading runs within its limits and apart from the threads of the caller.
#include "inputs/access/access_conversion.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: forecast-access-worker SOURCE TEMPORARY (its report goes to descriptor 3)\n", stderr);
    return 64;
  }
  return forecast::inputs::RunAccessConversionWorker(argv[1], argv[2], forecast::platform::kChildChannel);
}
