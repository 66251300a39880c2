// The files that tests read: fixtures in the source tree and products of the build.
#pragma once

#include <string>

#include "platform/base/bytes.h"

namespace ovani::test {

std::string SourcePath(const std::string& relative);
/// Fonts, pictures and setup data, from the target `assets`.
std::string AssetPath(const std::string& relative);
/// What is made while configuring, such as "driver_strings.hii".
std::string GeneratedPath(const std::string& relative);

/// Ends the program when the file is missing.
Bytes ReadHostFile(const std::string& path);

}  // namespace ovani::test
