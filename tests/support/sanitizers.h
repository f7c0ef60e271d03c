#pragma once
// Says whether the tests run under AddressSanitizer, which reserves more address
// space than any memory limit leaves: such tests skip what a limit would test.

#if defined(__SANITIZE_ADDRESS__)
#define TVIME_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TVIME_UNDER_ASAN 1
#endif
#endif
