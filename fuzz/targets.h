#pragma once
#include <cstddef>
#include <cstdint>

// Fuzz targets for every parser of outside input. Each returns 0 and aborts
// (qFatal) when a property of the parser breaks; a crash is a finding too.
namespace FuzzTargets {
int IniFile(const uint8_t* data, size_t size);
int ConnectionString(const uint8_t* data, size_t size);
int SqlScript(const uint8_t* data, size_t size);
}  // namespace FuzzTargets
