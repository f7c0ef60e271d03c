#include "installer/carried_resource.h"

// The carried files are linked in as raw bytes. The build names them in TVIME_FORSKRIFT_FILE
// (the built Tvime program) and TVIME_BRUKARAVTALE_FILE (the user agreement) and rebuilds this
// file whenever either changes.
asm(".pushsection .rodata\n"
    ".balign 16\n"
    ".globl tvime_forskrift_begin\n"
    ".hidden tvime_forskrift_begin\n"
    "tvime_forskrift_begin:\n"
    ".incbin \"" TVIME_FORSKRIFT_FILE "\"\n"
    ".globl tvime_forskrift_end\n"
    ".hidden tvime_forskrift_end\n"
    "tvime_forskrift_end:\n"
    ".balign 16\n"
    ".globl tvime_brukaravtale_begin\n"
    ".hidden tvime_brukaravtale_begin\n"
    "tvime_brukaravtale_begin:\n"
    ".incbin \"" TVIME_BRUKARAVTALE_FILE "\"\n"
    ".globl tvime_brukaravtale_end\n"
    ".hidden tvime_brukaravtale_end\n"
    "tvime_brukaravtale_end:\n"
    ".popsection\n");

extern "C" const unsigned char tvime_forskrift_begin[];
extern "C" const unsigned char tvime_forskrift_end[];
extern "C" const unsigned char tvime_brukaravtale_begin[];
extern "C" const unsigned char tvime_brukaravtale_end[];

namespace tvime::installer {

std::span<const CarriedResource> carriedResources() {
    static const CarriedResource resources[] = {
        {"forskrift", {tvime_forskrift_begin, tvime_forskrift_end}},
        {"brukaravtale", {tvime_brukaravtale_begin, tvime_brukaravtale_end}},
    };
    return resources;
}

} // namespace tvime::installer
