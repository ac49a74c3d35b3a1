/*
 * Walks the loaded objects and reopens each named one with flags that pin it without loading
 * anything new.
 */
#include "tests/support/KeepLibrariesLoaded.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>

namespace testing_support {

void KeepLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero keeps the walk going.
            return 0;
        },
        nullptr);
}

}  // namespace testing_support
