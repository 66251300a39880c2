// Device Path To Text and Unicode Collation.
#pragma once

namespace ovani::fake {

void InstallTextServices();

}  // namespace ovani::fake
