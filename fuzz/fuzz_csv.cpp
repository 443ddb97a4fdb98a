/*
 * Hands each input of the fuzzer to the CSV target.
 */
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzTargets::CsvText(data, size);
}
